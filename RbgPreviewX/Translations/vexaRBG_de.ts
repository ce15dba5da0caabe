<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>TDlgKavPreview</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Edit background</source>
        <translation>Hintergrund bearbeiten</translation>
    </message>
    <message>
        <source>Configure button</source>
        <translation>Taste konfigurieren</translation>
    </message>
    <message>
        <source>Configure LED</source>
        <translation>LED konfigurieren</translation>
    </message>
    <message>
        <source>Configure knob</source>
        <translation>Drehknopf konfigurieren</translation>
    </message>
    <message>
        <source>Copy display snapshot</source>
        <translation>Anzeigebild kopieren</translation>
    </message>
    <message>
        <source>Copy preview snapshot</source>
        <translation>Vorschaubild kopieren</translation>
    </message>
    <message>
        <source>Copy background image</source>
        <translation>Hintergrundbild kopieren</translation>
    </message>
    <message>
        <source>Paste background image</source>
        <translation>Hintergrundbild einfügen</translation>
    </message>
    <message>
        <source>Restore Zarn test</source>
        <translation>Zarn-Test wiederherstellen</translation>
    </message>
    <message>
        <source>Show Qt version</source>
        <translation>Qt-Version anzeigen</translation>
    </message>
</context>
<context>
    <name>TDlgKavPreviewProxy</name>
    <message>
        <source>Unknown language code %1</source>
        <translation>Unbekannter Sprachcode %1</translation>
    </message>
    <message>
        <source>Preview warning</source>
        <translation>Vorschau-Warnung</translation>
    </message>
</context>
<context>
    <name>TEmbeddedWrapper</name>
    <message>
        <source>Sound doesn't work!</source>
        <translation>Der Ton funktioniert nicht!</translation>
    </message>
    <message>
        <source>What a pity</source>
        <translation>Schade</translation>
    </message>
</context>
<context>
    <name>TDlgBitmapEditorBase</name>
    <message>
        <source>Bitmap editor</source>
        <translation>Bildeditor</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Load image</source>
        <translation>Bild laden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Draw freehand</source>
        <translation>Freihand zeichnen</translation>
    </message>
    <message>
        <source>Draw line</source>
        <translation>Linie zeichnen</translation>
    </message>
    <message>
        <source>Draw rectangle</source>
        <translation>Rechteck zeichnen</translation>
    </message>
    <message>
        <source>Draw ellipse</source>
        <translation>Ellipse zeichnen</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Set pixels</source>
        <translation>Punkte setzen</translation>
    </message>
    <message>
        <source>Unset pixels</source>
        <translation>Punkte löschen</translation>
    </message>
    <message>
        <source>Invert pixels</source>
        <translation>Punkte umkehren</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
</context>
<context>
    <name>TDlgBitmapEditor</name>
    <message>
        <source>The clipboard is empty.</source>
        <translation>Die Zwischenablage ist leer.</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Open image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Invalid image.</source>
        <translation>Ungültiges Bild.</translation>
    </message>
    <message>
        <source>Load image</source>
        <translation>Bild laden</translation>
    </message>
</context>
<context>
    <name>TCtrlBitmapEditor</name>
    <message>
        <source>Not implemented.</source>
        <translation>Nicht implementiert.</translation>
    </message>
    <message>
        <source>SetDrawingTool</source>
        <translation>SetDrawingTool</translation>
    </message>
</context>
<context>
    <name>TImagePreview</name>
    <message>
        <source>This is not an image</source>
        <translation>Das ist kein Bild</translation>
    </message>
</context>
<context>
    <name>TCtrlCharacterSet</name>
    <message>
        <source>Edit character %1 (%2)</source>
        <translation>Zeichen %1 (%2) bearbeiten</translation>
    </message>
    <message>
        <source>&lt;h2&gt;%3&lt;/h2&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;ANSI-Code&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;dec:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;hex:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;br&gt;&lt;br&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;Keyboard (Num)&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;h2&gt;%3&lt;/h2&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;ANSI-Code&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;dez:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;hex:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;br&gt;&lt;br&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;Tastatur (Num)&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
</context>
<context>
    <name>TDlgCharacterSetBase</name>
    <message>
        <source>Character set</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>Please click character to edit</source>
        <translation>Bitte das zu bearbeitende Zeichen anklicken</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
</TS>
