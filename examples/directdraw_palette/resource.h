// Identifiers of the palette program's resources.
#define IDB_STRIPES 101
