#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/EventRecord.h"
#include "core/FieldStore.h"
#include "core/TextScan.h"

namespace zelvaret {

class EventTable;

// The event data file as bytes: 30 lines per record, field 0 to field 29, no
// header and no end marker (docs/FILE_FORMATS.md).

// The records of a data file's bytes, before normalisation. One leading byte
// order mark is dropped; each line is decoded as UTF-8 or, when it is not valid
// UTF-8, as Windows-1252 (TextCodec.h). A file that ends inside a
// record keeps that record with its missing fields empty; an empty file gives
// no records. Each record, the short last one too, is passed to finish (when
// given) as soon as its fields are read: the loader normalises them that way.
using RecordFinisher = void (*)(EventRecord&);
std::vector<EventRecord> parseDataFile(std::string_view bytes, RecordFinisher finish = nullptr);

// The same records as a table's text: the bytes themselves when they are
// valid UTF-8 (they are split where they lie, nothing is copied), their
// decoded text otherwise, and where each field lies in it. A load hands this
// to EventTable::replaceWithLoaded. check (when given) sees each row as soon
// as it is split; the rows it flags are listed in the result. scanned (when
// given) is the finished scan of bytes, which the split then needs not make.
TableText splitDataFile(std::string bytes, RowCheck check = nullptr,
                        const TextScan* scanned = nullptr);

// The bytes of a data file: every field with each CR and LF removed, as one
// line ending in CR LF, in UTF-8. No byte order mark is written, except before
// a first field that begins with U+FEFF, which the reader would otherwise take
// for one and drop.
std::string formatDataFile(const EventTable& table);
std::string formatDataFile(const std::vector<EventRecord>& records);

// A value as it is stored: every CR and every LF removed (not replaced).
std::string storedValue(std::string_view value);

}  // namespace zelvaret
