# Turns the page's script and style files into a C++ header of line arrays:
#   cmake -DOUTPUT=HEADER -P PageFragments.cmake FILE...
# A line "// @lines Name" (or "/* @lines Name */") starts the array Name; the
# lines up to the next such line are its elements, each as written but for
# its line end. Blank lines and lines that are only a comment ("// ...", or
# "/* ... */" over whole lines) are left out: they lay out and explain the
# file, the page does not need them.
cmake_minimum_required(VERSION 3.25)

if(NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DOUTPUT=HEADER -P PageFragments.cmake FILE...")
endif()

# The arguments after the script's name.
set(inputs "")
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(n RANGE ${last})
    if(after_script)
        list(APPEND inputs "${CMAKE_ARGV${n}}")
    elseif(CMAKE_ARGV${n} STREQUAL "-P")
        math(EXPR script_at "${n} + 1")
    elseif(DEFINED script_at AND n EQUAL script_at)
        set(after_script TRUE)
    endif()
endforeach()

# CMake lists split at ";" and group at "[" and "]": while a file is cut into
# lines these stand in for them.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

function(restore_line out line)
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(REPLACE "${open_bracket}" "[" line "${line}")
    string(REPLACE "${close_bracket}" "]" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(header "// Made from the page's script and style files by PageFragments.cmake; edit those.\n")
string(APPEND header "#pragma once\n\n#include <QStringView>\n\n#include <array>\n\nnamespace pagefragments {\n")

foreach(input IN LISTS inputs)
    file(READ "${input}" text)
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open_bracket}" text "${text}")
    string(REPLACE "]" "${close_bracket}" text "${text}")
    # A final line end ends the last line; it does not start another.
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    get_filename_component(name "${input}" NAME)
    set(in_array FALSE)
    set(in_comment FALSE)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(in_comment)
            if(line MATCHES "\\*/[ \t]*$")
                set(in_comment FALSE)
            endif()
            continue()
        endif()
        if(line MATCHES "^[ \t]*(//|/\\*)[ \t]*@lines[ \t]+([A-Za-z][A-Za-z0-9]*)")
            if(in_array)
                string(APPEND header "});\n")
            endif()
            string(APPEND header "\n// ${name}, line ${number}\nconstexpr auto ${CMAKE_MATCH_2} = std::to_array<QStringView>({\n")
            set(in_array TRUE)
            continue()
        endif()
        if(line MATCHES "^[ \t]*(//.*)?$")
            continue()
        endif()
        if(line MATCHES "^[ \t]*/\\*")
            if(NOT line MATCHES "\\*/[ \t]*$")
                set(in_comment TRUE)
            endif()
            continue()
        endif()
        if(NOT in_array)
            message(FATAL_ERROR "${input}:${number}: a line before the first \"@lines\" marker")
        endif()
        restore_line(line "${line}")
        if(line MATCHES "\\)page\"")
            message(FATAL_ERROR "${input}:${number}: the line holds )page\", which ends the C++ literal")
        endif()
        string(APPEND header "    uR\"page(${line})page\",\n")
    endforeach()
    if(in_comment)
        message(FATAL_ERROR "${input}: a comment is not closed")
    endif()
    if(in_array)
        string(APPEND header "});\n")
    endif()
endforeach()

string(APPEND header "\n} // namespace pagefragments\n")
# Written only when it changes, so the page writer is not built again for nothing.
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
