// The gradebook: a CSV file a spreadsheet opens as it is (UTF-8 with a byte-order mark, commas,
// CR LF): a header row (file, one column per check, total), then one row per submission, 1 for
// a check passed and 0 for one failed, and the number passed. Rows of several gradings merge by
// the file column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simulator/cli/grading.h"

namespace headless {

// One field: quoted when it holds a comma, a quote, a line end or blanks at its ends; a field
// that a spreadsheet would take for a formula (=, +, -, @ first) starts with an apostrophe.
std::string CsvField(std::string_view text);

// The byte-order mark and the header row.
std::string GradebookHeader(const std::vector<std::string>& columns);

// The row of one submission.
std::string GradebookRow(const SubmissionResult& result);

}  // namespace headless
