#!/usr/bin/env python3
"""Checks the teacher's manual.

  check_manual.py links FOLDER [RESULTS_FOLDER]
      The manual in FOLDER (source tree, installed package or Windows program
      folder) is whole: every link and picture resolves inside the folder or in
      the results page's folder beside it, every "#anchor" names an element, nothing comes from the network, no script runs,
      and every file of the folder is shown or linked by a page. Installed, the
      results page's folder is "results" beside the manual's; in the source tree
      it is RESULTS_FOLDER, which links to it are read as if it stood there.
  check_manual.py quotes MANUAL SOURCE_FOLDER
      Every text the manual quotes as the program's own (class "message") or
      names as a control (class "control") is one the program shows: a text of
      the program's code (ui/, app/ and every room below), of the results page or of the setup
      and desktop entry. <var>
      marks what the program fills in, such as a count or a path.
  check_manual.py spelling MANUAL WORD_LIST
      Hunspell with the Russian and English dictionaries finds no unknown word
      in the manual's own text; quoted program texts keep their own spelling.
"""
import html.parser
import os
import re
import subprocess
import sys
import urllib.parse

# The folder installed beside the manual that it may link to.
BESIDE = "results"
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Manual(html.parser.HTMLParser):
    """The parts of an HTML page these checks need."""

    def __init__(self, path):
        super().__init__(convert_charrefs=True)
        self.path = path
        self.ids = set()
        self.references = []  # (tag, attribute, value)
        self.tags = set()
        self.attributes = {}  # of the root element
        self.charset = None
        self.quotes = []  # (class, [(text, is_variable)])
        self.own_text = []  # text outside quotes, code and the style sheet
        self.open = []  # (tag, classes)
        with open(path, encoding="utf-8") as source:
            self.feed(source.read())
        self.close()

    def inside(self, *names):
        return any(tag in names for tag, _ in self.open)

    def quoting(self):
        return any({"message", "control"} & classes for _, classes in self.open)

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        self.tags.add(tag)
        if tag == "html":
            self.attributes = attributes
        if tag == "meta" and "charset" in attributes:
            self.charset = attributes["charset"].lower()
        if "id" in attributes:
            self.ids.add(attributes["id"])
        for name in ("href", "src", "srcset", "data", "poster", "action"):
            if name in attributes:
                self.references.append((tag, name, attributes[name] or ""))
        if "style" in attributes and "url(" in attributes["style"]:
            self.references.append((tag, "style", attributes["style"]))
        classes = set((attributes.get("class") or "").split())
        quote = {"message", "control"} & classes
        if quote and not self.quoting():
            self.quotes.append((quote.pop(), []))
        if tag not in VOID:
            self.open.append((tag, classes))

    def handle_endtag(self, tag):
        while self.open:
            closed, _ = self.open.pop()
            if closed == tag:
                break

    def handle_data(self, data):
        if self.quoting():
            self.quotes[-1][1].append((data, self.inside("var")))
        elif not self.inside("style", "code", "pre", "kbd", "script"):
            self.own_text.append(data)


def check_links(folder, results_folder=None):
    problems = []
    pages = [os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".html")]
    if not pages:
        return [f"no manual in {folder}"]
    parsed = {os.path.realpath(page): Manual(page) for page in pages}
    root = os.path.realpath(folder)
    beside = os.path.join(os.path.dirname(root), BESIDE)
    results = os.path.realpath(results_folder) if results_folder else beside
    used = set(parsed)
    for path, manual in parsed.items():
        name = os.path.relpath(path, root)
        if manual.attributes.get("lang") != "ru":
            problems.append(f"{name}: the root element is not lang=\"ru\"")
        if manual.charset != "utf-8":
            problems.append(f"{name}: no <meta charset=\"utf-8\">")
        if "script" in manual.tags:
            problems.append(f"{name}: holds a script")
        if not manual.references:
            problems.append(f"{name}: no links or pictures at all")
        for tag, attribute, value in manual.references:
            if attribute == "style":
                problems.append(f"{name}: <{tag}> takes a style picture: {value}")
                continue
            link = urllib.parse.urlsplit(value)
            if link.scheme or link.netloc:
                problems.append(f"{name}: <{tag} {attribute}> leaves the manual: {value}")
                continue
            target = path
            if link.path:
                target = os.path.realpath(os.path.join(os.path.dirname(path),
                                                       urllib.parse.unquote(link.path)))
                if os.path.commonpath([root, target]) != root:
                    if os.path.commonpath([beside, target]) != beside:
                        problems.append(f"{name}: {value} is outside the manual's folder")
                    elif not os.path.isfile(os.path.join(results, os.path.relpath(target, beside))):
                        problems.append(f"{name}: {value} does not exist")
                    continue
                if not os.path.isfile(target):
                    problems.append(f"{name}: {value} does not exist")
                    continue
                used.add(target)
            if link.fragment:
                anchors = parsed[target].ids if target in parsed else set()
                if link.fragment not in anchors:
                    problems.append(f"{name}: {value} names no element")
    # A picture no page shows is left over from an older manual.
    for folder_path, _, names in os.walk(root):
        for file_name in names:
            path = os.path.realpath(os.path.join(folder_path, file_name))
            if path not in used:
                problems.append(f"{os.path.relpath(path, root)} is in no page of the manual")
    return problems


LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"|//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'',
                     re.S)
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "'": "'", "\\": "\\", "0": "\0"}


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), text)


def cpp_texts(source):
    """The string literals of C++ source, adjacent ones joined, comments skipped."""
    texts, current, end = [], None, None
    for match in LITERAL.finditer(source):
        if match.group(1) is None:  # a comment or a character literal
            if current is not None:
                texts.append(current)
            current = None
            continue
        piece = unescape(match.group(1))
        if current is not None and source[end:match.start()].strip() == "":
            current += piece
        else:
            if current is not None:
                texts.append(current)
            current = piece
        end = match.end()
    if current is not None:
        texts.append(current)
    return texts


def web_texts(source):
    """The lines of the page's script or styles, whole-line comments left out as the build does."""
    source = re.sub(r"^[ \t]*/\*.*?\*/[ \t]*$", "", source, flags=re.M | re.S)
    return [line for line in source.split("\n") if not re.match(r"^[ \t]*//", line)]


def program_texts(source_folder):
    """Every text the program, its setup or its desktop entry may show, stripped."""
    texts = []
    for part in ("ui", "app", "generate", "blank", "pictures", "page", "lms"):
        folder = os.path.join(source_folder, part)
        for name in sorted(os.listdir(folder)):
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as source:
                    texts += cpp_texts(source.read())
            elif name.endswith((".js", ".css")):
                with open(os.path.join(folder, name), encoding="utf-8") as source:
                    texts += web_texts(source.read())
    # The results page: its markup and the texts of its scripts.
    results = os.path.join(source_folder, "results")
    for name in sorted(os.listdir(results)):
        with open(os.path.join(results, name), encoding="utf-8") as source:
            if name.endswith(".js"):
                texts += cpp_texts(source.read())
            elif name.endswith(".html"):
                texts += re.split(r"<[^<>]*>", source.read())
    # The page's script and markup carry their own quoted texts and texts between tags.
    texts += [unescape(inner) for text in list(texts) for inner in re.findall(r'"([^"]*)"', text)]
    texts += [piece for text in list(texts) for piece in re.split(r"<[^<>]*>", text)]
    with open(os.path.join(source_folder, "dist/windows/setup.nsi.in"), encoding="utf-8") as setup:
        script = setup.read()
    defines = dict(re.findall(r'^!define (\w+) "([^"]*)"', script, re.M))
    for name, value in defines.items():
        script = script.replace("${" + name + "}", value)
    texts += re.findall(r'"([^"]*)"', script)
    with open(os.path.join(source_folder, "dist/unix/vopronik.desktop.in"),
              encoding="utf-8") as entry:
        texts += re.findall(r"^\w+\[ru\]=(.*)$", entry.read(), re.M)
    return {line.strip() for text in texts for line in text.replace("\r\n", "\n").split("\n")}


def quote_lines(pieces):
    """The quote's lines, each a list of the fixed texts between the filled-in parts."""
    lines = [[]]
    for text, variable in pieces:
        parts = text.split("\n")
        for number, part in enumerate(parts):
            if number:
                lines.append([])
            lines[-1].append(None if variable else part)
    result = []
    for line in lines:
        fixed, current = [], ""
        for part in line:
            if part is None:
                fixed.append(current)
                current = ""
            else:
                current += part
        fixed.append(current)
        result.append([text.strip() for text in fixed if text.strip()])
    while result and not result[-1]:
        result.pop()
    while result and not result[0]:
        result.pop(0)
    return result


def check_quotes(manual_path, source_folder):
    manual = Manual(manual_path)
    known = program_texts(source_folder)
    problems = []
    if len([kind for kind, _ in manual.quotes if kind == "message"]) < 10:
        problems.append("the manual quotes fewer than 10 of the program's messages")
    for kind, pieces in manual.quotes:
        shown = "".join(text for text, _ in pieces).strip()
        for fixed in quote_lines(pieces):
            for text in fixed:
                if text not in known:
                    problems.append(f"{kind} \"{shown}\": \"{text}\" is not a text of the program")
    return problems


def check_spelling(manual_path, word_list):
    manual = Manual(manual_path)
    text = " ".join(manual.own_text)
    # Hunspell takes a word list without its count line; comments are left out.
    words = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"manual-words-{os.getpid()}.dic")
    with open(word_list, encoding="utf-8") as source, open(words, "w", encoding="utf-8") as out:
        for line in source:
            if line.strip() and not line.startswith("#"):
                out.write(line.strip() + "\n")
    # A misspelt word that must come back shows that the dictionaries are at work.
    probe = "правилный"
    try:
        unknown = subprocess.run(["hunspell", "-i", "UTF-8", "-d", "ru_RU,en_US", "-p", words, "-l"],
                                 input=f"{text} {probe}", capture_output=True, text=True,
                                 check=True).stdout.split()
    finally:
        os.remove(words)
    if probe not in unknown:
        return [f"hunspell passed the misspelt \"{probe}\": is hunspell-ru installed?"]
    return [f"unknown word: {word}" for word in sorted(set(unknown) - {probe})]


def main():
    checks = {"links": (check_links, (1, 2)), "quotes": (check_quotes, (2,)),
              "spelling": (check_spelling, (2,))}
    if len(sys.argv) < 2 or sys.argv[1] not in checks or len(sys.argv) - 2 not in checks[sys.argv[1]][1]:
        sys.exit(__doc__)
    check = checks[sys.argv[1]][0]
    problems = check(*sys.argv[2:])
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"manual {sys.argv[1]}: all checks passed")


if __name__ == "__main__":
    main()
