/*
 * Defines the log row's virtual destructor once, outside the widely included header.
 */
#include "common/QkLogEntry.h"

CQkLogEntry::~CQkLogEntry() = default;
