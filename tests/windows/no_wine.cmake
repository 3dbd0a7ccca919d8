# Stands in for Wine when it is missing, so that the Windows tests fail with a reason.
message(FATAL_ERROR "Wine is not installed: the Windows test programs cannot run "
  "(as root, scripts/deps.sh installs it)")
