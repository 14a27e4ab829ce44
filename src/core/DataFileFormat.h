#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/EventRecord.h"

namespace zelvaret {

// The event data file as bytes: 30 lines per record, field 0 to field 29, no
// header and no end marker (docs/FILE_FORMATS.md).

// The records of a data file's bytes, before normalisation. The text is
// decoded as UTF-8 or Windows-1252 (TextCodec.h). A file that ends inside a
// record keeps that record with its missing fields empty; an empty file gives
// no records. Each record, the short last one too, is passed to finish (when
// given) as soon as its fields are read: the loader normalises them that way.
using RecordFinisher = void (*)(EventRecord&);
std::vector<EventRecord> parseDataFile(std::string_view bytes, RecordFinisher finish = nullptr);

// The bytes of a data file: every field with each CR and LF removed, as one
// line ending in CR LF, in UTF-8.
std::string formatDataFile(const std::vector<EventRecord>& records);

// A value as it is stored: every CR and every LF removed (not replaced).
std::string storedValue(std::string_view value);

}  // namespace zelvaret
