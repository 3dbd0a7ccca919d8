// Identifiers of the coins program's resources.
#define IDB_COINS 101
#define IDS_TITLE 1
#define IDS_COUNTER 2
