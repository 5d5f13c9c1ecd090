# The units of greenhold-check's plain check and of its map: the lint, the
# model of the tables it reads (and the over-approximation of play it proves
# the goal's reach with), and what they print. They need neither threads,
# nor processes, nor the BDD library, so that the page's author tools (web/)
# compile them to WebAssembly too. Included by tools/check/CMakeLists.txt and
# web/CMakeLists.txt; the paths are relative to this folder.
set(greenhold_check_lint_sources
    lint/lint_goal.cpp
    lint/lint_lines.cpp
    lint/lint_load_reports.cpp
    lint/lint_names.cpp
    lint/lint_rules.cpp
    lint/lint_texts.cpp
    lint/lint_typing.cpp
    lint/lint_usage.cpp
    lint/suggest.cpp
    model/goal_condition.cpp
    model/loaded_tables.cpp
    model/reach.cpp
    model/resolved_rules.cpp
    model/state_codec.cpp
    model/table_text.cpp
    report/finding.cpp
    report/map.cpp
    report/plain_check.cpp)
