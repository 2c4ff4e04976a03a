#pragma once

// A way into an SQLite file that writes nothing beside it or into it: the
// file is looked at before it is known to be a record, and a station that may
// only read a record must not leave a write-ahead log or an index of its own
// there (files the record's owner could then not write).
namespace vr52lq::record {

// The name of a VFS, registered on first use, that opens the write-ahead log
// and journals only when they exist and only for reading, and deletes
// nothing. Used with SQLITE_OPEN_READONLY and "readonly_shm=1", so that the
// shared-memory index is not made either.
const char* ReaderVfsName();

} // namespace vr52lq::record
