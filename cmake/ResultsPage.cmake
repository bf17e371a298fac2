# Makes the results page as it is installed:
#   cmake -DSOURCE_DIR=results -DOUTPUT_DIR=FOLDER -P ResultsPage.cmake
# FOLDER gets every file of SOURCE_DIR, but results.html has each
# <script src="NAME"></script> written inline, and its policy comment made
# into a Content-Security-Policy that lets only those scripts run, each named
# by the SHA-256 of its text.
#
# Under file:// 'self' admits every local file, in Chromium, Firefox and
# WebKit alike, and Chromium and WebKit match no hash to a script loaded from
# a file, with or without an integrity attribute; an inline script all three
# match by its hash.
#
# Markup is also refused unless it comes through a Trusted Types policy, and
# only one policy may be made: the one with which results.js parses a picked
# file. So no string written into the page as markup (an <iframe srcdoc>
# whose script file, from another local folder, Firefox would run) gets in.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT OUTPUT_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=results -DOUTPUT_DIR=FOLDER -P ResultsPage.cmake")
endif()

set(page ${SOURCE_DIR}/results.html)
# The name results.js gives its policy.
set(trusted_types_policy vopronik-picked-file)
set(placeholder "<!-- Content-Security-Policy: made by the build, see cmake/ResultsPage.cmake -->")

function(base64_of_hex hex out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(text "")
    # Three bytes at a time become four characters; a short last group is
    # filled with zero bits and "=".
    foreach(at RANGE 0 ${length} 6)
        if(at EQUAL length)
            break()
        endif()
        string(SUBSTRING "${hex}" ${at} 6 group)
        string(LENGTH "${group}" digits)
        math(EXPR characters "${digits} / 2 + 1")
        string(SUBSTRING "${group}000000" 0 6 group)
        math(EXPR value "0x${group}")
        foreach(n RANGE 1 4)
            if(n GREATER characters)
                string(APPEND text "=")
            else()
                math(EXPR index "(${value} >> (24 - 6 * ${n})) & 63")
                string(SUBSTRING "${alphabet}" ${index} 1 character)
                string(APPEND text "${character}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text of a script element holding one script file, and its hash source.
# The HTML parser reads CR LF and a lone CR as LF before the browser hashes.
function(inline_script name out_text out_hash)
    set(file ${SOURCE_DIR}/${name})
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
        message(FATAL_ERROR "results.html names the script ${name}, which is not a file of ${SOURCE_DIR}")
    endif()
    file(READ "${file}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\r" "\n" text "${text}")
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "</script" end_tag)
    string(FIND "${lower}" "<!--" comment)
    if(NOT end_tag EQUAL -1 OR NOT comment EQUAL -1)
        message(FATAL_ERROR "${name} holds \"</script\" or \"<!--\", which would end or change "
                            "its element once written into results.html: write it as \"<\\/script\" or \"<\\!--\"")
    endif()
    string(PREPEND text "\n")
    string(SHA256 hash "${text}")
    base64_of_hex(${hash} base64)
    set(${out_text} "${text}" PARENT_SCOPE)
    set(${out_hash} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

file(READ "${page}" html)
string(FIND "${html}" "${placeholder}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "results.html has no line ${placeholder}, where its policy goes")
endif()

# Every script element must be one this script writes inline.
string(TOLOWER "${html}" lower)
string(REGEX MATCHALL "<script" any_scripts "${lower}")
string(REGEX MATCHALL "<script src=\"[^\"<>]+\"></script>" scripts "${html}")
list(LENGTH any_scripts any_count)
list(LENGTH scripts count)
if(NOT any_count EQUAL count)
    message(FATAL_ERROR "results.html: write each of its scripts as <script src=\"NAME.js\"></script>, "
                        "a file beside it, so that the build can write it inline and name it in the policy")
endif()

set(hashes "")
foreach(element IN LISTS scripts)
    string(REGEX REPLACE "^<script src=\"([^\"]+)\"></script>$" "\\1" name "${element}")
    inline_script(${name} text hash)
    string(REPLACE "${element}" "<script>${text}</script>" html "${html}")
    list(APPEND hashes ${hash})
endforeach()
list(JOIN hashes " " hashes)
string(REPLACE "${placeholder}"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src ${hashes}; object-src 'none'; base-uri 'none'; require-trusted-types-for 'script'; trusted-types ${trusted_types_policy}\">"
       html "${html}")

file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${OUTPUT_DIR}" PATTERN CMakeLists.txt EXCLUDE)
file(WRITE "${OUTPUT_DIR}/results.html" "${html}")
