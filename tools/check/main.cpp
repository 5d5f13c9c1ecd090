// greenhold-check: lints the six tables (the built-in story or an author's
// folder), and on request explores them at random, solves them and lists
// their dead ends. Findings are printed in the form compilers use.
#include <iostream>

#include "analyses.hpp"
#include "lint.hpp"
#include "loaded_tables.hpp"
#include "options.hpp"
#include "table_files.hpp"

namespace {

// The texts to check; nothing (after saying why) when a file is unreadable.
std::optional<TableFiles> read_tables(const Options& options) {
    if (options.tables.empty()) {
        const TableTexts builtin = builtin_tables();
        TableFiles files;
        files.contents = {std::string(builtin.words),    std::string(builtin.flags),
                          std::string(builtin.actions),  std::string(builtin.rooms),
                          std::string(builtin.room_ins), std::string(builtin.items)};
        return files;
    }
    std::string error;
    std::optional<TableFiles> files = read_table_files(options.tables, error);
    if (!files) {
        std::cerr << "greenhold-check: " << error << "\n";
    }
    return files;
}

void print_summary(const Findings& findings, std::ostream& out) {
    const int errors = findings.count(Severity::error);
    const int warnings = findings.count(Severity::warning);
    out << "greenhold-check: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning\n" : " warnings\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> status = parse_options(argc, argv, options)) {
        return *status;
    }
    const std::optional<TableFiles> files = read_tables(options);
    if (!files) {
        return 2;
    }
    std::unique_ptr<LoadedTables> loaded = load_tables(files->texts());
    Findings findings = lint_all(*loaded);
    for (const Finding& finding : findings.all()) {
        std::cout << format_finding(finding) << "\n";
    }
    if (loaded->game != nullptr &&
        !run_analyses(*loaded, options, findings, std::cout, std::cerr)) {
        std::cerr << "greenhold-check: no room named '" << options.goal_room << "' in rooms.txt\n";
        return 2;
    }
    print_summary(findings, std::cout);
    const bool failed = findings.count(Severity::error) > 0 ||
                        (options.strict && findings.count(Severity::warning) > 0);
    return failed ? 1 : 0;
}
