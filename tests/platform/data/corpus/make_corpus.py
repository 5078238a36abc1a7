#!/usr/bin/env python3
"""Hand-made .xlsx files of the differential corpus: what other programs put in workbooks
(formulas with saved results, date formats, rich and empty shared strings, inline strings, long
and sparse cells). make.sh turns some into LibreOffice-made .xls and writes LibreOffice's CSV of
every file beside it."""
import sys
import zipfile
from xml.sax.saxutils import escape

MAIN = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def book(name, rows_xml, strings=None, styles=None):
    rels = ['<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>']
    overrides = ['<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>',
                 '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>']
    if strings is not None:
        rels.append('<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>')
        overrides.append('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>')
    if styles is not None:
        rels.append('<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>')
        overrides.append('<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>')
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>' + "".join(overrides) + "</Types>")
        z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0" encoding="UTF-8"?><workbook {MAIN} xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + "".join(rels) + "</Relationships>")
        z.writestr("xl/worksheets/sheet1.xml", f'<?xml version="1.0" encoding="UTF-8"?><worksheet {MAIN}><sheetData>{rows_xml}</sheetData></worksheet>')
        if strings is not None:
            z.writestr("xl/sharedStrings.xml", f'<?xml version="1.0" encoding="UTF-8"?><sst {MAIN}>{strings}</sst>')
        if styles is not None:
            z.writestr("xl/styles.xml", f'<?xml version="1.0" encoding="UTF-8"?><styleSheet {MAIN}>{styles}</styleSheet>')


def text(ref, s):
    return f'<c r="{ref}" t="inlineStr"><is><t xml:space="preserve">{escape(s)}</t></is></c>'


# Formulas read as the values saved with them.
book("formulas.xlsx",
     '<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>A1*3</f><v>6</v></c>'
     '<c r="C1" t="str"><f>"ab"&amp;"c"</f><v>abc</v></c><c r="D1" t="b"><f>A1&gt;1</f><v>1</v></c>'
     '<c r="E1" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="F1" t="b"><v>0</v></c></row>'
     '<row r="2"><c r="A2"><v>-0.25</v></c><c r="B2"><f>A2*4</f><v>-1</v></c><c r="C2"><v>1234567.89</v></c>'
     '<c r="D2"><v>100.5</v></c><c r="E2" t="str"><f>"x"</f><v>x</v></c></row>')

# Numbers under date and time formats, custom and built in.
STYLES = ('<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd"/>'
          '<numFmt numFmtId="165" formatCode="yyyy\\-mm\\-dd\\ hh:mm:ss"/><numFmt numFmtId="166" formatCode="hh:mm:ss"/></numFmts>'
          '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
          '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
          '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
          '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
          '<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
          '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
          '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
          '<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
          '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>')
book("dates.xlsx",
     '<row r="1"><c r="A1" s="1"><v>45356</v></c><c r="B1" s="2"><v>45657.336805555555</v></c>'
     '<c r="C1" s="3"><v>0.52100694444444446</v></c><c r="D1" s="4" t="inlineStr"><is><t>001234</t></is></c></row>'
     '<row r="2"><c r="A2" s="1"><v>36526</v></c><c r="B2" s="2"><v>45292</v></c><c r="C2" s="3"><v>0.75</v></c>'
     '<c r="D2"><v>45356</v></c></row>', styles=STYLES)

# Shared strings: rich runs, an empty one between two others, a phonetic guide, Chinese text.
book("strings.xlsx",
     '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>'
     '<row r="2"><c r="A2" t="s"><v>3</v></c><c r="B2" t="s"><v>4</v></c><c r="C2" t="s"><v>2</v></c></row>'
     '<row r="3"><c r="A3" t="s"><v>0</v></c>' + text("B3", "行内 文字") + '<c r="C3" t="s"><v>1</v></c></row>',
     strings='<si><t>a</t></si><si><t/></si><si><t>b</t></si>'
             '<si><r><t>北京</t></r><r><rPr><b/></rPr><t xml:space="preserve"> 澄岚</t></r></si>'
             '<si><t>漢字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si>')

# A long text and a sparse sheet: values far apart with nothing between.
book("long_sparse.xlsx",
     '<row r="1">' + text("A1", "长" * 20000) + '</row>'
     '<row r="40">' + text("C40", "中间") + '</row><row r="300"><c r="Z300"><v>7</v></c></row>')
