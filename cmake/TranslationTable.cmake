# Turns a Qt Linguist translation source (.ts) into a C++ table of the
# finished translations, for the Windows build, which has no Qt: the same
# file serves both builds and no text is copied by hand.
#
#   cmake -DTS=translations/px9tester_zh_CN.ts -DOUTPUT=TranslationTable.cpp -P TranslationTable.cmake
#
# The .ts is read line by line: each <source> and <translation> of it sits
# on one line (lupdate writes them so); a text that spans lines stops the
# build rather than being left out. Unfinished and vanished translations are
# left out, so such a text stays in English as in the Qt build.
cmake_minimum_required(VERSION 3.25)

file(READ "${TS}" content)
# Semicolons would split the lines below into list elements: keep them
# aside while the text is cut into lines.
string(REPLACE ";" "<px9-semicolon>" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

# XML text as the body of a C++ string literal (its semicolons are still
# kept aside).
function(to_literal text out)
  string(REPLACE "&lt<px9-semicolon>" "<" text "${text}")
  string(REPLACE "&gt<px9-semicolon>" ">" text "${text}")
  string(REPLACE "&quot<px9-semicolon>" "\"" text "${text}")
  string(REPLACE "&apos<px9-semicolon>" "'" text "${text}")
  string(REPLACE "&amp<px9-semicolon>" "&" text "${text}")
  if(text MATCHES "&#")
    message(FATAL_ERROR "${TS}: character references are not supported: ${text}")
  endif()
  string(REPLACE "<px9-semicolon>" ";" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rows "")
set(context "")
set(source "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *<name>(.*)</name> *$")
    to_literal("${CMAKE_MATCH_1}" context)
  elseif(line MATCHES "<source>(.*)</source>")
    to_literal("${CMAKE_MATCH_1}" source)
  elseif(line MATCHES "<source>")
    message(FATAL_ERROR "${TS}: a <source> spans lines: ${line}")
  elseif(line MATCHES "<translation>(.*)</translation>")
    to_literal("${CMAKE_MATCH_1}" translation)
    string(APPEND rows "    {\"${context}\", \"${source}\", \"${translation}\"},\n")
  elseif(line MATCHES "<translation>" AND NOT line MATCHES "</translation>")
    message(FATAL_ERROR "${TS}: a <translation> spans lines: ${line}")
  endif()
endforeach()

file(WRITE "${OUTPUT}.new" "// Generated from ${TS_NAME} by cmake/TranslationTable.cmake; do not edit.
#include \"TranslationTable.h\"

const std::vector<TranslationRow>& translationTable()
{
    static const std::vector<TranslationRow> rows = {
${rows}    };
    return rows;
}
")
# Only a changed table is rebuilt.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
