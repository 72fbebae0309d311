"""The clerk's road in a spreadsheet program, on the table PayrollBench builds.

Writes the salary table of PayrollBench (N employees, 56 amount items and the
same 40 formula items, written as a clerk writes them in a spreadsheet) as a
workbook, has LibreOffice Calc compute and store it once, then times the road
in Calc: load the workbook, raise the first amount item of everybody by one
(one paste of the column), recalculate every formula, store. Prints the CPU
seconds of the Calc process (all its threads) and the wall time of each road.

Run by scripts/spreadsheet-road.sh, with Debian's python3 and its UNO bridge.
"""
import math
import os
import subprocess
import sys
import tempfile
import time
import zipfile

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

INPUTS = 56
ITEMS = 96
DEPARTMENTS = 10
FIRST_ITEM_COLUMN = 3  # A the code, B the department, C item 1


def column_name(n):
    name = ""
    while n:
        n, r = divmod(n - 1, 26)
        name = chr(65 + r) + name
    return name


def item_cell(item, row):
    return f"{column_name(FIRST_ITEM_COLUMN + item - 1)}{row}"


def amount(e, c):
    return (e % 97) * 15 + c * 20 + 0.5


def formula(item, row):
    """Items 57 to 96 as PayrollBench's formulas, in a spreadsheet's words."""
    k = (item - INPUTS - 1) % 10
    s = item_cell(57 + k, row)
    group = (item - INPUTS - 1) // 10
    if group == 0:
        return f"ROUND(SUM({item_cell(k + 1, row)}:{item_cell(k + 20, row)}),2)"
    if group == 1:
        return f"ROUND(IF({s}>30000,{s}*0.1,IF({s}>20000,{s}*0.05,IF({s}>10000,{s}*0.02,0))),2)"
    if group == 2:
        # The progressive tax over what exceeds 5000, as payroll offices write it.
        steps = "{0,3000,12000,25000}"
        return (f"ROUND(SUMPRODUCT(({s}-5000>{steps})*({s}-5000-{steps})"
                f"*{{0.03,0.07,0.1,0.05}}),2)")
    return f"{s}-{item_cell(67 + k, row)}-{item_cell(77 + k, row)}+{item_cell(30 + k, row)}"


def round2(x):
    """Two decimals, halves away from zero, as the table keeps amounts."""
    return math.copysign(math.floor(abs(x) * 100 + 0.5) / 100, x)


def expected_row(e):
    """PayrollBench's C++ formulas over employee e's amounts."""
    c = [0.0] * (ITEMS + 1)
    for i in range(1, INPUTS + 1):
        c[i] = amount(e, i)

    def tax(x):
        steps, rates, y = (0, 3000, 12000, 25000), (0.03, 0.1, 0.2, 0.25), 0.0
        for k in range(4):
            if k < 3 and x > steps[k + 1]:
                y += (steps[k + 1] - steps[k]) * rates[k]
                continue
            y += (x - steps[k]) * rates[k]
            break
        return y

    for k in range(10):
        c[57 + k] = round2(sum(c[k + 1:k + 21]))
        x = c[57 + k]
        c[67 + k] = round2(x * 0.1 if x > 30000 else x * 0.05 if x > 20000 else x * 0.02 if x > 10000 else 0)
        c[77 + k] = round2(tax(x - 5000 if x > 5000 else 0))
        c[87 + k] = round2(c[57 + k] - c[67 + k] - c[77 + k] + c[30 + k])
    return c


def write_workbook(path, employees):
    """A bare .xlsx: one sheet, values and formulas, no computed values yet."""
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>工号</t></is></c>'
            '<c r="B1" t="inlineStr"><is><t>部门</t></is></c>']
    for item in range(1, ITEMS + 1):
        rows.append(f'<c r="{item_cell(item, 1)}" t="inlineStr"><is><t>项目{item}</t></is></c>')
    rows.append("</row>")
    for e in range(employees):
        r = e + 2
        cells = [f'<row r="{r}"><c r="A{r}" t="inlineStr"><is><t>{e + 1:06d}</t></is></c>'
                 f'<c r="B{r}" t="inlineStr"><is><t>{e % DEPARTMENTS + 1:02d}</t></is></c>']
        for item in range(1, INPUTS + 1):
            cells.append(f'<c r="{item_cell(item, r)}"><v>{amount(e, item)}</v></c>')
        for item in range(INPUTS + 1, ITEMS + 1):
            cells.append(f'<c r="{item_cell(item, r)}"><f>{formula(item, r)}</f></c>')
        cells.append("</row>")
        rows.append("".join(cells))
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             f'<sheetData>{"".join(rows)}</sheetData></worksheet>')
    parts = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="工资表" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": sheet,
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Calc:
    """A headless Calc process of its own, spoken to through a pipe."""

    def __init__(self, folder):
        pipe = f"vodiroad{os.getpid()}"
        command = ["/usr/lib/libreoffice/program/soffice.bin", "--headless", "--invisible", "--norestore",
                   "--nologo", "--nodefault", f"-env:UserInstallation={uno.systemPathToFileUrl(folder)}",
                   f"--accept=pipe,name={pipe};urp;"]
        # A new profile's first start ends asking for a restart (exit code 81).
        for _ in range(3):
            self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                if self.process.wait(timeout=3) != 81:
                    break
            except subprocess.TimeoutExpired:
                break
        if self.process.poll() is not None:
            raise RuntimeError("Calc did not start")
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(600):
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                time.sleep(0.1)
        else:
            raise RuntimeError("Calc did not answer")
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def load(self, path):
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                 (prop("Hidden", True),))

    def quit(self):
        try:
            self.desktop.terminate()
        except Exception:  # the bridge goes with the process
            pass
        self.process.wait(timeout=60)


def store_as_xlsx(doc, path):
    doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", "Calc MS Excel 2007 XML"),))


def differing_cells(doc, employees):
    """Formula cells whose value is not PayrollBench's C++ formulas' (a sample of rows)."""
    sheet = doc.Sheets.getByIndex(0)
    last = column_name(FIRST_ITEM_COLUMN + ITEMS - 1)
    differing = 0
    for e in sorted({0, 1, 96, employees // 2, employees - 1}):
        r = e + 2
        values = sheet.getCellRangeByName(f"C{r}:{last}{r}").getDataArray()[0]
        want = expected_row(e)
        differing += sum(1 for item in range(INPUTS + 1, ITEMS + 1)
                         if abs(values[item - 1] - want[item]) > 0.005)
    return differing


def road(calc, path, employees):
    """Load, raise the first amount item of everybody by one, recalculate, store."""
    cpu, wall = calc.cpu_seconds(), time.monotonic()
    doc = calc.load(path)
    column = doc.Sheets.getByIndex(0).getCellRangeByName(f"C2:C{employees + 1}")
    column.setDataArray(tuple((v[0] + 1,) for v in column.getDataArray()))
    doc.calculateAll()
    doc.store()
    doc.close(True)
    return calc.cpu_seconds() - cpu, time.monotonic() - wall


def main():
    employees = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    roads = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory(prefix="spreadsheet-road-") as folder:
        bare, book = os.path.join(folder, "bare.xlsx"), os.path.join(folder, "工资表.xlsx")
        write_workbook(bare, employees)
        calc = Calc(os.path.join(folder, "profile"))
        try:
            doc = calc.load(bare)
            doc.calculateAll()
            differing = differing_cells(doc, employees)
            store_as_xlsx(doc, book)
            doc.close(True)
            print(f"formula cells in sampled rows that differ from PayrollBench's formulas: {differing}")
            times = sorted(road(calc, book, employees) for _ in range(roads))
            for cpu, wall in times:
                print(f"road: {cpu:.2f} CPU-s, {wall:.2f} s")
            cpu, wall = times[len(times) // 2]
            print(f"Spreadsheet road ({employees} employees, median of {roads}): {cpu:.2f} CPU-s, {wall:.2f} s")
        finally:
            calc.quit()
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
