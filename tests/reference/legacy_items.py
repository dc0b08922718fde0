"""The attribute items of a legacy VTK file (".vtk"), which the reference library's reading
does not tell apart: which array of POINT_DATA and CELL_DATA came from a SCALARS, VECTORS,
COLOR_SCALARS, ... item or from a FIELD.

    items(path) -> [Item(section, kind, name, components), ...]

`section` is "point" or "cell" ("dataset" for a FIELD before the geometry), `kind` the
keyword (SCALARS, COLOR_SCALARS, LOOKUP_TABLE, VECTORS, NORMALS, TEXTURE_COORDINATES,
TENSORS, TENSORS6, GLOBAL_IDS, PEDIGREE_IDS, or FIELD for each array of a field, whose
field name is then `field`), `name` %-decoded as the library decodes it. The scan walks the
whole file, ASCII or binary (binary blocks are skipped by their sizes), and raises
LegacyScanError where it cannot follow the file.
"""
import re
from collections import namedtuple

Item = namedtuple("Item", "section kind name components field")

# Bytes per value in binary files (long: 8, as on 64-bit Linux); bit arrays are packed.
VALUE_BYTES = {
    "bit": 0, "char": 1, "signed_char": 1, "unsigned_char": 1, "short": 2, "unsigned_short": 2,
    "int": 4, "unsigned_int": 4, "long": 8, "unsigned_long": 8, "vtktypeint64": 8, "vtktypeuint64": 8,
    "vtkidtype": 8, "float": 4, "double": 8,
}
CELL_SECTIONS = ("CELLS", "VERTICES", "LINES", "POLYGONS", "TRIANGLE_STRIPS")


class LegacyScanError(Exception):
    pass


def percent_decoded(name):
    return re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


class Scanner:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.binary = False

    def line(self):
        end = self.data.find(b"\n", self.pos)
        end = len(self.data) if end < 0 else end
        text = self.data[self.pos:end].decode("latin-1")
        self.pos = min(end + 1, len(self.data))
        return text

    def header(self):
        """The next non-blank line's words; None at the end of the file."""
        while self.pos < len(self.data):
            words = self.line().split()
            if words:
                return words
        return None

    def skip_values(self, count, type_name):
        """Skips the values of a block that starts on the next line (binary) or token."""
        type_name = type_name.lower()
        if type_name not in VALUE_BYTES:
            raise LegacyScanError(f"values of type {type_name!r}")
        if self.binary:
            size = (count + 7) // 8 if type_name == "bit" else count * VALUE_BYTES[type_name]
            if self.pos + size > len(self.data):
                raise LegacyScanError("a binary block runs past the end of the file")
            self.pos += size
        else:
            self.skip_tokens(count)

    def skip_bytes_or_tokens(self, count):
        """Colour components: one byte each in binary files, a number each in ASCII ones."""
        if self.binary:
            self.pos += count
        else:
            self.skip_tokens(count)

    def skip_tokens(self, count):
        for _ in range(count):
            m = re.compile(rb"\s*(\S+)").match(self.data, self.pos)
            if m is None:
                raise LegacyScanError("the file ends inside a block of values")
            self.pos = m.end()

    def skip_metadata(self):
        """A METADATA block, if one follows: its lines up to the first blank one."""
        saved = self.pos
        words = self.header()
        if words != ["METADATA"]:
            self.pos = saved
            return
        while self.pos < len(self.data) and self.line().strip():
            pass


def int_word(words, k):
    try:
        return int(words[k])
    except (IndexError, ValueError):
        raise LegacyScanError(f"no count in {' '.join(words)!r}") from None


def field_arrays(scan, section, field_name, count):
    out = []
    for _ in range(count):
        words = scan.header()
        if words is None or len(words) < 4:
            raise LegacyScanError(f"a short array header in field {field_name!r}")
        name, components, tuples, type_name = words[0], int_word(words, 1), int_word(words, 2), words[3]
        if type_name.lower() == "string":
            raise LegacyScanError("string arrays")
        scan.skip_values(components * tuples, type_name)
        scan.skip_metadata()
        out.append(Item(section, "FIELD", percent_decoded(name), components, field_name))
    return out


def items(path):
    with open(path, "rb") as f:
        scan = Scanner(f.read())
    if not scan.line().startswith("# vtk DataFile Version"):
        raise LegacyScanError("no legacy header")
    scan.line()  # title
    file_type = (scan.header() or [""])[0].upper()
    if file_type not in ("ASCII", "BINARY"):
        raise LegacyScanError(f"file type {file_type!r}")
    scan.binary = file_type == "BINARY"
    out = []
    section, count = "dataset", 0
    while True:
        words = scan.header()
        if words is None:
            return out
        key = words[0].upper()
        if key == "DATASET" or key in ("DIMENSIONS", "ORIGIN", "SPACING", "ASPECT_RATIO"):
            continue
        if key in ("POINT_DATA", "CELL_DATA"):
            section, count = key.split("_")[0].lower(), int_word(words, 1)
        elif key == "POINTS":
            scan.skip_values(3 * int_word(words, 1), words[2])
            scan.skip_metadata()
        elif key in ("X_COORDINATES", "Y_COORDINATES", "Z_COORDINATES"):
            scan.skip_values(int_word(words, 1), words[2])
            scan.skip_metadata()
        elif key in CELL_SECTIONS:
            offsets, size = int_word(words, 1), int_word(words, 2)
            saved = scan.pos
            layout = scan.header()
            if layout and layout[0].upper() == "OFFSETS":
                scan.skip_values(offsets, layout[1])
                connectivity = scan.header()
                if not connectivity or connectivity[0].upper() != "CONNECTIVITY":
                    raise LegacyScanError("OFFSETS without CONNECTIVITY")
                scan.skip_values(size, connectivity[1])
            else:
                scan.pos = saved
                scan.skip_values(size, "int")
        elif key == "CELL_TYPES":
            scan.skip_values(int_word(words, 1), "int")
        elif key == "FIELD":
            out += field_arrays(scan, section, percent_decoded(words[1]), int_word(words, 2))
        elif key == "SCALARS":
            components = int_word(words, 4) if len(words) > 4 else 1
            lookup = scan.header()
            if not lookup or lookup[0].upper() != "LOOKUP_TABLE":
                raise LegacyScanError("SCALARS without LOOKUP_TABLE")
            scan.skip_values(count * components, words[2])
            scan.skip_metadata()
            out.append(Item(section, key, percent_decoded(words[1]), components, None))
        elif key == "COLOR_SCALARS":
            components = int_word(words, 2)
            scan.skip_bytes_or_tokens(count * components)
            out.append(Item(section, key, percent_decoded(words[1]), components, None))
        elif key == "LOOKUP_TABLE":
            scan.skip_bytes_or_tokens(4 * int_word(words, 2))
            out.append(Item(section, key, percent_decoded(words[1]), 4, None))
        elif key in ("VECTORS", "NORMALS", "TENSORS", "TENSORS6", "GLOBAL_IDS", "PEDIGREE_IDS"):
            components = {"VECTORS": 3, "NORMALS": 3, "TENSORS": 9, "TENSORS6": 6}.get(key, 1)
            scan.skip_values(count * components, words[2])
            scan.skip_metadata()
            out.append(Item(section, key, percent_decoded(words[1]), components, None))
        elif key == "TEXTURE_COORDINATES":
            components = int_word(words, 2)
            scan.skip_values(count * components, words[3])
            scan.skip_metadata()
            out.append(Item(section, key, percent_decoded(words[1]), components, None))
        elif key == "METADATA":
            while scan.pos < len(scan.data) and scan.line().strip():
                pass
        else:
            raise LegacyScanError(f"unknown keyword {words[0]!r}")
