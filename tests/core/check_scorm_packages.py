#!/usr/bin/env python3
"""Reads SCORM packages back with Python's own zip and XML readers.

    check_scorm_packages.py FOLDER             every test listed in FOLDER/index.json
    check_scorm_packages.py PAGE PACKAGE TITLE one page and the package beside it

Each package must be a zip whose every entry is deflated, with its sizes and
checksum in its local header (no data descriptor), under a plain ASCII name with
'/' separators; at its root imsmanifest.xml (UTF-8 without a byte-order mark, no
character references, the titles in CDATA sections that a reader dropping every
piece of white space keeps whole) and the page, byte for byte the page beside
the package. The manifest must be SCORM 1.2's: IMS Content Packaging 1.1.2 with
ADL's extension, one organization with one item naming one SCO resource of the
page, and an identifier of the page's whole digest, different for every test.
"""
import json
import re
import struct
import sys
import zipfile
import xml.etree.ElementTree as ElementTree
import xml.parsers.expat
from pathlib import Path

IMSCP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
SCHEMAS = {
    IMSCP: "imscp_rootv1p1p2.xsd",
    "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1": "imsmd_rootv1p2p1.xsd",
    ADLCP: "adlcp_rootv1p2.xsd",
}
MANIFEST = "imsmanifest.xml"
LOCAL_HEADER = struct.Struct("<4sHHHHHIIIHH")
DATA_DESCRIPTOR_FLAG = 0x08
# An XML name without a colon, as the ID type asks (ASCII letters are all the
# writer uses, but the full rule is checked).
NAME_START = "A-Z_a-z\u00c0-\u00d6\u00d8-\u00f6\u00f8-\u02ff\u0370-\u037d\u037f-\u1fff"
NCNAME = re.compile(f"[{NAME_START}][{NAME_START}\\-.0-9\u00b7\u0300-\u036f\u203f-\u2040]*")


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


def tag(name):
    return f"{{{IMSCP}}}{name}"


def title_as_written(title):
    """The manifest keeps a title on one line: control characters become spaces."""
    return "".join(" " if ord(c) < 0x20 else c for c in title)


# A title as written: CDATA sections only, no reference a platform could rewrite.
CDATA_TITLE = re.compile(r"<title>((?:<!\[CDATA\[.*?\]\]>)+)</title>", re.DOTALL)
IDENTIFIER = re.compile(r"vopronik-[0-9a-f]{16}")


def pieces_kept(title_xml):
    """The title as a parser keeps it that drops every piece of text that is only
    white space, as one platform's manifest reader does."""
    pieces = []
    parser = xml.parsers.expat.ParserCreate()
    parser.CharacterDataHandler = pieces.append
    parser.Parse(f"<title>{title_xml}</title>".encode("utf-8"), True)
    return "".join(piece for piece in pieces if piece.strip())


def check_title_sections(text, expected_title):
    written = CDATA_TITLE.findall(text)
    expect(len(written) == 2, f"not two titles written as CDATA: {text!r}")
    for title_xml in written:
        kept = pieces_kept(title_xml)
        expect(kept == expected_title,
               f"a reader that drops white space keeps {kept!r} of {expected_title!r}")


def check_local_headers(raw, archive):
    for info in archive.infolist():
        expect(info.compress_type == zipfile.ZIP_DEFLATED, f"{info.filename} is not deflated")
        expect(not info.flag_bits & DATA_DESCRIPTOR_FLAG, f"{info.filename} has a data descriptor")
        fields = LOCAL_HEADER.unpack_from(raw, info.header_offset)
        signature, _, flags, method, _, _, crc, compressed, size, name_length, _ = fields
        expect(signature == b"PK\x03\x04", f"no local header for {info.filename}")
        expect(not flags & DATA_DESCRIPTOR_FLAG, f"{info.filename}: local header defers its sizes")
        expect(method == zipfile.ZIP_DEFLATED, f"{info.filename}: local header is not deflate")
        expect((crc, compressed, size) == (info.CRC, info.compress_size, info.file_size),
               f"{info.filename}: local header says crc {crc:#x}, {compressed}/{size} bytes, "
               f"the directory {info.CRC:#x}, {info.compress_size}/{info.file_size}")
        start = info.header_offset + LOCAL_HEADER.size
        expect(raw[start:start + name_length] == info.filename.encode("ascii"),
               f"{info.filename}: the local header names another file")


def check_names(archive):
    names = archive.namelist()
    for name in names:
        expect(name.isascii() and name.isprintable(), f"entry name {name!r} is not plain ASCII")
        expect("\\" not in name and not name.startswith("/"), f"entry name {name!r}")
    expect(len(names) == 2 and names[0] == MANIFEST, f"entries {names}")
    return names[1]


def check_identifiers(root):
    identifiers = [element.get("identifier") for element in root.iter()
                   if element.get("identifier") is not None]
    for identifier in identifiers:
        expect(NCNAME.fullmatch(identifier), f"identifier {identifier!r} is no XML ID")
    expect(len(set(identifiers)) == len(identifiers), f"identifiers repeat: {identifiers}")
    expect(IDENTIFIER.fullmatch(root.get("identifier")),
           f"the package's identifier {root.get('identifier')!r} is not a whole digest")
    return root.get("identifier")


def check_manifest(data, page_name, title):
    expect(not data.startswith(b"\xef\xbb\xbf"), "the manifest starts with a byte-order mark")
    expect(data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'), "no UTF-8 XML declaration")
    text = data.decode("utf-8")
    outside_cdata = re.sub(r"<!\[CDATA\[.*?\]\]>", "", text, flags=re.DOTALL)
    expect("&#" not in outside_cdata, "the manifest holds a character reference")
    check_title_sections(text, title_as_written(title))
    expect('adlcp:scormtype="sco"' in text, "no adlcp:scormtype=\"sco\" as written")
    root = ElementTree.fromstring(data)
    expect(root.tag == tag("manifest"), f"root element {root.tag}")
    locations = root.get(f"{{{XSI}}}schemaLocation", "").split()
    expect(dict(zip(locations[::2], locations[1::2])) == SCHEMAS and len(locations) == 6,
           f"schemaLocation {locations}")
    expect(root.findtext(f"{tag('metadata')}/{tag('schema')}") == "ADL SCORM", "schema")
    expect(root.findtext(f"{tag('metadata')}/{tag('schemaversion')}") == "1.2", "schemaversion")

    organizations = root.find(tag("organizations"))
    expect(organizations is not None, "no organizations")
    organization_list = organizations.findall(tag("organization"))
    expect(len(organization_list) == 1, "not one organization")
    organization = organization_list[0]
    expect(organizations.get("default") == organization.get("identifier"),
           "the default organization is not the one")
    items = organization.findall(tag("item"))
    expect(len(items) == 1 and not items[0].findall(tag("item")), "not one item")
    item = items[0]
    expected_title = title_as_written(title)
    for element, what in ((organization, "organization"), (item, "item")):
        titles = element.findall(tag("title"))
        expect(len(titles) == 1, f"the {what} has {len(titles)} titles")
        written = titles[0].text or ""
        expect(written == expected_title, f"the {what}'s title is {written!r}, not {expected_title!r}")

    resources = root.findall(f"{tag('resources')}/{tag('resource')}")
    expect(len(resources) == 1, "not one resource")
    resource = resources[0]
    expect(item.get("identifierref") == resource.get("identifier"),
           "the item does not name the resource")
    expect(resource.get("type") == "webcontent", "resource type")
    expect(resource.get(f"{{{ADLCP}}}scormtype") == "sco", "the resource is no SCO")
    expect(resource.get("href") == page_name, f"the resource opens {resource.get('href')!r}")
    files = [file.get("href") for file in resource.findall(tag("file"))]
    expect(files == [page_name], f"the resource lists files {files}")
    return check_identifiers(root)


def check_package(page_path, package_path, title):
    raw = package_path.read_bytes()
    with zipfile.ZipFile(package_path) as archive:
        expect(archive.testzip() is None, "an entry fails its checksum")
        check_local_headers(raw, archive)
        page_name = check_names(archive)
        identifier = check_manifest(archive.read(MANIFEST), page_name, title)
        expect(archive.read(page_name) == page_path.read_bytes(),
               "the page inside differs from the page beside the package")
    return identifier


def check_folder(folder):
    index = json.loads((folder / "index.json").read_text(encoding="utf-8"))
    expect(index, "the index lists no test")
    failures = []
    identifiers = {}
    for test in index:
        page = folder / test["page"]
        try:
            identifier = check_package(page, folder / test["package"], test["title"])
            questions = page.read_bytes().count(b"<LI><B id=Q")
            expect(questions == test["questions"],
                   f"the page has {questions} questions, not {test['questions']}")
            expect(identifier not in identifiers,
                   f"the manifest's identifier is also {identifiers.get(identifier)}'s")
            identifiers[identifier] = test["package"]
        except (Failure, zipfile.BadZipFile, ElementTree.ParseError, OSError) as error:
            failures.append(f"{test['package']}: {error}")
    return failures, len(index)


def main(arguments):
    if len(arguments) == 1:
        failures, checked = check_folder(Path(arguments[0]))
    elif len(arguments) == 3:
        page, package, title = arguments
        checked = 1
        try:
            check_package(Path(page), Path(package), title)
            failures = []
        except (Failure, zipfile.BadZipFile, ElementTree.ParseError, OSError) as error:
            failures = [f"{package}: {error}"]
    else:
        sys.exit(__doc__)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{checked - len(failures)} packages read back as they should, {len(failures)} did not")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
