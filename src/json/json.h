#pragma once

// Values, `parse` and `write`: all that most code needs. Records with a JSON form of their own need "json/form.h".

#include "json/reader.h"  // IWYU pragma: export
#include "json/value.h"   // IWYU pragma: export
#include "json/writer.h"  // IWYU pragma: export
