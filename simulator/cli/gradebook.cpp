/*
 * Builds the gradebook's text, one string per row, for the caller to write.
 */
#include "simulator/cli/gradebook.h"

namespace headless {

std::string CsvField(std::string_view text) {
    std::string field;
    // The apostrophe goes in before the quoting test, so =A,1 comes out as "'=A,1" with the
    // apostrophe inside the quotes.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        field += '\'';
    field += text;
    const bool quoted = field.find_first_of(",\"\r\n") != std::string::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string GradebookHeader(const std::vector<std::string>& columns) {
    // The literal is split because the f of file is a hex digit and would be read as part of the
    // \xBF escape.
    std::string out =
        "\xEF\xBB\xBF"
        "file";
    for (const std::string& c : columns) out += "," + CsvField(c);
    return out + ",total\r\n";
}

std::string GradebookRow(const SubmissionResult& result) {
    std::string out = CsvField(result.file);
    // Results come in the order of CheckColumns, which keeps each mark under its heading.
    for (const CheckResult& c : result.checks) out += c.ok ? ",1" : ",0";
    return out + "," + std::to_string(result.passed) + "\r\n";
}

}  // namespace headless
