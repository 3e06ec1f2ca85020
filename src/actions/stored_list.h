#pragma once
// Lists that actions store as a count and one entry per key.

#include "storage/settings.h"

// The count of a stored list whose entries lie under firstKey and the keys after it, capped at
// the last key a record can hold and then at the last entry present: a count larger than the
// entries stored loads only what is there (entries missing before the last one load as empty).
int CapStoredCount(unfs::Settings& record, int count, int firstKey);
