#!/usr/bin/python3
"""Writes the input template Kolbex.xls (committed beside this script) with xlwt (Debian python3-xlwt; no
Debian C++ library writes .xls): a first worksheet laid out as the analysis table, like Kolbex.xlsx. The
65 headings, the column widths and the partner-mineral blocks' heading colours are read from the program's
own column table (engine/analysis_columns.h), so the template follows the code; the tests load the
template and compare its headings, and check that the committed file is what this script writes.

    /usr/bin/python3 make_xls_template.py [OUTPUT]      (OUTPUT defaults to Kolbex.xls beside this script)
"""
import os
import re
import sys

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "engine", "analysis_columns.h")

# A row of the table, one a line: {"heading", number field, text field, width in twips, data alignment,
# heading alignment, block},  // index
ROW = re.compile(r'\{"([^"\\]*)",\s*[^,]+,\s*[^,]+,\s*(\d+),\s*A::\w+,\s*A::\w+,\s*B::(\w+)\},\s*//\s*(\d+)$')
# A line of block_colour: case Block::biotite: return Rgb{224, 255, 255};
COLOUR = re.compile(r"case Block::(\w+):\s*return Rgb\{(\d+),\s*(\d+),\s*(\d+)\};")

# Spare entries of the .xls colour palette (8 to 63) that take the block colours, from 0x21 upward.
FIRST_PALETTE_ENTRY = 0x21


class Column:
    def __init__(self, heading, twips, block):
        self.heading, self.twips, self.block = heading, twips, block


def section(text, start, end):
    """The text from the line holding start to the first end after it."""
    first = text.index(start)
    return text[first : text.index(end, first)]


def read_table(path=SOURCE):
    """The columns of analysis_columns and the RGB colour of each coloured block, as the header has them."""
    text = open(path, encoding="utf-8").read()
    count = int(re.search(r"analysis_column_count\s*=\s*(\d+);", text).group(1))
    columns = []
    table = section(text, "analysis_columns = [", "// clang-format on")
    for line in table.splitlines():
        line = line.strip()
        if not line.startswith('{"'):
            continue
        row = ROW.match(line)
        if not row or int(row.group(4)) != len(columns):
            sys.exit("%s: cannot read column %d from: %s" % (path, len(columns), line))
        columns.append(Column(row.group(1), int(row.group(2)), row.group(3)))
    if len(columns) != count:
        sys.exit("%s: %d columns read, analysis_column_count is %d" % (path, len(columns), count))
    colours = {block: tuple(int(v) for v in rgb) for block, *rgb in
               COLOUR.findall(section(text, "block_colour(Block block)", "\n}"))}
    if not colours:
        sys.exit("%s: no heading colours found in block_colour" % path)
    return columns, colours


def xls_width(twips):
    """A column width in 1/256 of the width of the digit zero, the unit of the .xls and .xlsx formats.
    make_xlsx_template gives libxlsxwriter twips / 15 / 7 + 1 characters (15 twips a pixel, about 7
    pixels a character); libxlsxwriter rounds that to whole pixels, adds the 5 pixels of cell padding and
    stores the truncated 1/256 characters of a 7 pixel digit. The same steps here give both templates
    the same widths."""
    characters = twips / 15 / 7 + 1
    pixels = int(characters * 7 + 0.5) + 5
    return int(pixels / 7 * 256)


def heading_style(palette_entry=None):
    style = xlwt.XFStyle()
    style.font.bold = True
    style.alignment.horz = xlwt.Alignment.HORZ_CENTER
    if palette_entry is not None:
        style.pattern.pattern = xlwt.Pattern.SOLID_PATTERN
        style.pattern.pattern_fore_colour = palette_entry
    return style


def write_template(output):
    columns, colours = read_table()
    book = xlwt.Workbook()
    sheet = book.add_sheet("Analyses")
    plain = heading_style()
    styles = {}
    for column in columns:
        if column.block in colours and column.block not in styles:
            entry = FIRST_PALETTE_ENTRY + len(styles)
            book.set_colour_RGB(entry, *colours[column.block])
            styles[column.block] = heading_style(entry)
    for c, column in enumerate(columns):
        sheet.write(0, c, column.heading, styles.get(column.block, plain))
        sheet.col(c).width = xls_width(column.twips)
    for r in range(1, 101):
        sheet.write(r, 0, r)
    sheet.set_panes_frozen(True)
    sheet.set_horz_split_pos(1)
    sheet.set_vert_split_pos(2)
    book.save(output)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make_xls_template.py [OUTPUT.xls]")
    write_template(sys.argv[1] if len(sys.argv) == 2 else os.path.join(HERE, "Kolbex.xls"))
