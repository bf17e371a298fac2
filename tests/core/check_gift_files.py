#!/usr/bin/env python3
"""Reads GIFT files back as Moodle's question import reads them.

    check_gift_files.py FOLDER             every file listed in FOLDER/index.json
    check_gift_files.py GIFT BLANK TITLE   one file, made from all the blocks of a
                                           blank file (UTF-8 or Windows-1251)

index.json lists each file with the title and the blank's questions it was
written from (question, right answer, two wrong ones), and where its questions
carry pictures the picture files beside it whose bytes they carry, in the
order they stand. Each file must be UTF-8
without a byte-order mark, CR LF at every line end, and hold nothing but one
block per question, blocks apart by one empty line: no comment, no category
line. Read with GIFT's grammar, each block must be a multiple-choice question
named "<title> <n>", its text in HTML, with exactly the blank's answers in the
blank's order, the first one right (100 %), the others wrong (0 %), and no
feedback. Every data: URI in what is read back, in order, must hold the bytes
of the picture files listed, no more and no fewer.

The reader follows GIFT's rules, not the writer: a block ends at an empty
line; each line is trimmed; "\\" before one of ~ = # { } : and "\\" itself
makes it text, "\\n" is a line break; "::name::" opens a block; "[html]"
first names the text's format; the answers sit in "{...}", each opened by
"=" (right) or "~" (wrong, "%n%" after it its weight), "#" opens feedback.
"""
import base64
import binascii
import json
import re
import sys
from pathlib import Path

# What PHP's trim() removes, which Moodle applies to lines, names and texts.
TRIMMED = " \t\n\r\0\x0b"
ESCAPABLE = "~=#{}:\\"
FORMATS = ("html", "moodle", "plain", "markdown")
WEIGHT = re.compile(r"%(-?[0-9]{1,3}(?:\.[0-9]*)?)%")
DATA_URI = re.compile(r"data:([a-z]+/[a-z0-9.+-]+);base64,([A-Za-z0-9+/]*={0,2})")


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


def trim(text):
    return text.strip(TRIMMED)


def tokens(text):
    """The text as (character, is syntax) pairs, escapes undone."""
    result = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPABLE:
            result.append((text[i + 1], False))
            i += 2
        elif c == "\\" and i + 1 < len(text) and text[i + 1] == "n":
            result.append(("\n", False))
            i += 2
        else:
            result.append((c, c in ESCAPABLE))
            i += 1
    return result


def plain(part):
    return "".join(c for c, _ in part)


def find(part, syntax, start=0):
    """Where the syntax characters given stand unescaped, or -1."""
    for i in range(start, len(part) - len(syntax) + 1):
        if all(part[i + k] == (syntax[k], True) for k in range(len(syntax))):
            return i
    return -1


def split_at(part, marks):
    """The part cut before each unescaped mark character, marks kept."""
    pieces, current = [], []
    for c, syntax in part:
        if syntax and c in marks:
            pieces.append(current)
            current = []
        current.append((c, syntax))
    pieces.append(current)
    return pieces


def with_format(text):
    match = re.match(r"\[([a-z]+)\]", text)
    if match and match.group(1) in FORMATS:
        return match.group(1), trim(text[match.end():])
    return "moodle", trim(text)


def read_answer(piece):
    mark, rest = piece[0][0], piece[1:]
    expect(find(rest, "#") < 0, f"answer {plain(rest)!r} has feedback")
    text = trim(plain(rest))
    weight = 100.0 if mark == "=" else 0.0
    match = WEIGHT.match(text)
    if mark == "~" and match:
        weight = float(match.group(1))
        text = text[match.end():]
    answer_format, text = with_format(text)
    return {"right": mark == "=", "weight": weight, "format": answer_format, "text": text}


def read_block(lines):
    for line in lines:
        expect(not line.startswith("//"), f"comment line {line!r}")
        expect(not line.startswith("$CATEGORY:"), f"category line {line!r}")
    part = tokens("\n".join(lines))
    expect(find(part, "::") == 0, f"the block does not start with a name: {lines[0]!r}")
    name_end = find(part, "::", 2)
    expect(name_end > 0, "the name is not closed")
    name = trim(plain(part[2:name_end]))
    rest = part[name_end + 2:]
    opening = find(rest, "{")
    closing = find(rest, "}")
    expect(opening >= 0 and closing > opening, "no answers in braces")
    expect(find(rest, "{", opening + 1) < 0, "a second opening brace")
    expect(not trim(plain(rest[closing + 1:])), "text after the answers: a missing-word question")
    text_format, question = with_format(trim(plain(rest[:opening])))
    inside = rest[opening + 1:closing]
    expect(trim(plain(inside))[:1] not in ("#", ""), "a numerical or an essay question")
    pieces = split_at(inside, "=~")
    expect(not trim(plain(pieces[0])), f"text before the first answer: {plain(pieces[0])!r}")
    answers = [read_answer(piece) for piece in pieces[1:]]
    expect(any(not a["right"] for a in answers), "no wrong answer: not multiple choice")
    return {"name": name, "format": text_format, "question": question, "answers": answers}


def blocks_of(text):
    blocks, current = [], []
    for line in text.split("\n"):
        line = trim(line)
        if line:
            current.append(line)
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return blocks


def shown(text):
    """The text as an HTML page shows it, for the one rewrite the writer may
    make: a leading '%' or '[' as its character reference."""
    for reference, character in (("&#37;", "%"), ("&#91;", "[")):
        if text.startswith(reference):
            return character + text[len(reference):]
    return text


def carried_pictures(texts):
    """The bytes of every base64 data: URI in the texts, in order."""
    carried = []
    for text in texts:
        for match in DATA_URI.finditer(text):
            try:
                carried.append(base64.b64decode(match.group(2), validate=True))
            except binascii.Error as error:
                raise Failure(f"a data: URI that is not base64: {match.group(0)[:60]!r}") from error
    return carried


def check_file(path, title, questions, pictures=None):
    raw = path.read_bytes()
    expect(not raw.startswith(b"\xef\xbb\xbf"), "a byte-order mark")
    text = raw.decode("utf-8")
    expect(raw.count(b"\n") == raw.count(b"\r\n") == raw.count(b"\r"), "a line end other than CR LF")
    expect(not raw or raw.endswith(b"}\r\n"), "the file does not end with a closed block")
    expect("\r\n\r\n\r\n" not in text and not text.startswith("\r\n"), "more than one empty line")
    blocks = blocks_of(text)
    expect(len(blocks) == len(questions), f"{len(blocks)} blocks for {len(questions)} questions")
    one_line_title = "".join(" " if ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0 else c for c in title)
    read_texts = []
    for n, (lines, expected) in enumerate(zip(blocks, questions), start=1):
        read = read_block(lines)
        read_texts += [read["question"]] + [answer["text"] for answer in read["answers"]]
        where = f"question {n}"
        expect(read["name"] == trim(f"{one_line_title} {n}"), f"{where}: name {read['name']!r}")
        expect(read["format"] == "html", f"{where}: the text's format is {read['format']}")
        expect(read["question"] == trim(expected[0]),
               f"{where}: text {read['question']!r}, not {trim(expected[0])!r}")
        answers = read["answers"]
        expect(len(answers) == 3, f"{where}: {len(answers)} answers: {answers}")
        expect([a["weight"] for a in answers] == [100.0, 0.0, 0.0],
               f"{where}: weights {[a['weight'] for a in answers]}")
        expect([a["right"] for a in answers] == [True, False, False], f"{where}: marks")
        for answer, blank in zip(answers, expected[1:]):
            expect(answer["format"] == "moodle", f"{where}: answer {answer} names a format")
            expect(shown(answer["text"]) == trim(blank),
                   f"{where}: answer {answer['text']!r}, not {trim(blank)!r}")
    if pictures is None:
        return
    carried = carried_pictures(read_texts)
    files = [(path.parent / picture).read_bytes() for picture in pictures]
    expect(len(carried) == len(files), f"{len(carried)} pictures carried, {len(files)} listed")
    for n, (got, wanted) in enumerate(zip(carried, files), start=1):
        expect(got == wanted, f"picture {n}: {len(got)} bytes, not the {len(wanted)} of {pictures[n - 1]}")


def blank_questions(path):
    """The questions of a blank file whose every block the page took, ten at most."""
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8").removeprefix("\ufeff")
    except UnicodeDecodeError:
        text = raw.decode("cp1251")
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and not lines[-1]:
        lines.pop()
    return [lines[4 * q:4 * q + 4] for q in range(min(10, len(lines) // 4))]


def main(arguments):
    if len(arguments) == 3:
        gift, blank, title = arguments
        index = [{"file": gift, "title": title, "questions": blank_questions(Path(blank))}]
        folder = Path(".")
    elif len(arguments) == 1:
        folder = Path(arguments[0])
        index = json.loads((folder / "index.json").read_text(encoding="utf-8"))
    else:
        sys.exit(__doc__)
    expect(index, "the index lists no file")
    failures = []
    for entry in index:
        try:
            check_file(folder / entry["file"], entry["title"], entry["questions"],
                       entry.get("pictures"))
        except (Failure, UnicodeDecodeError, OSError) as error:
            failures.append(f"{entry['file']} ({entry['title']!r}): {error}")
    for failure in failures:
        print("FAIL:", failure)
    checked = len(index)
    print(f"{checked - len(failures)} GIFT files read back as they should, {len(failures)} did not")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
