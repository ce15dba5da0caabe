<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>TDlgKavPreview</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Edit background</source>
        <translation>Modifier l'arrière-plan</translation>
    </message>
    <message>
        <source>Configure button</source>
        <translation>Configurer la touche</translation>
    </message>
    <message>
        <source>Configure LED</source>
        <translation>Configurer la LED</translation>
    </message>
    <message>
        <source>Configure knob</source>
        <translation>Configurer le bouton rotatif</translation>
    </message>
    <message>
        <source>Copy display snapshot</source>
        <translation>Copier l'image de l'afficheur</translation>
    </message>
    <message>
        <source>Copy preview snapshot</source>
        <translation>Copier l'image de l'aperçu</translation>
    </message>
    <message>
        <source>Copy background image</source>
        <translation>Copier l'image d'arrière-plan</translation>
    </message>
    <message>
        <source>Paste background image</source>
        <translation>Coller l'image d'arrière-plan</translation>
    </message>
    <message>
        <source>Restore Zarn test</source>
        <translation>Rétablir le test Zarn</translation>
    </message>
    <message>
        <source>Show Qt version</source>
        <translation>Afficher la version de Qt</translation>
    </message>
</context>
<context>
    <name>TDlgKavPreviewProxy</name>
    <message>
        <source>Unknown language code %1</source>
        <translation>Code de langue inconnu %1</translation>
    </message>
    <message>
        <source>Preview warning</source>
        <translation>Avertissement de l'aperçu</translation>
    </message>
</context>
<context>
    <name>TEmbeddedWrapper</name>
    <message>
        <source>Sound doesn't work!</source>
        <translation>Le son ne fonctionne pas !</translation>
    </message>
    <message>
        <source>What a pity</source>
        <translation>Dommage</translation>
    </message>
</context>
<context>
    <name>TDlgBitmapEditorBase</name>
    <message>
        <source>Bitmap editor</source>
        <translation>Éditeur d'image</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Load image</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <source>Draw freehand</source>
        <translation>Dessin à main levée</translation>
    </message>
    <message>
        <source>Draw line</source>
        <translation>Tracer une ligne</translation>
    </message>
    <message>
        <source>Draw rectangle</source>
        <translation>Tracer un rectangle</translation>
    </message>
    <message>
        <source>Draw ellipse</source>
        <translation>Tracer une ellipse</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplir</translation>
    </message>
    <message>
        <source>Set pixels</source>
        <translation>Allumer les points</translation>
    </message>
    <message>
        <source>Unset pixels</source>
        <translation>Éteindre les points</translation>
    </message>
    <message>
        <source>Invert pixels</source>
        <translation>Inverser les points</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>A&amp;ppliquer</translation>
    </message>
</context>
<context>
    <name>TDlgBitmapEditor</name>
    <message>
        <source>The clipboard is empty.</source>
        <translation>Le presse-papiers est vide.</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>Open image</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Invalid image.</source>
        <translation>Image non valable.</translation>
    </message>
    <message>
        <source>Load image</source>
        <translation>Charger une image</translation>
    </message>
</context>
<context>
    <name>TCtrlBitmapEditor</name>
    <message>
        <source>Not implemented.</source>
        <translation>Non implémenté.</translation>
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
        <translation>Ce n'est pas une image</translation>
    </message>
</context>
<context>
    <name>TCtrlCharacterSet</name>
    <message>
        <source>Edit character %1 (%2)</source>
        <translation>Modifier le caractère %1 (%2)</translation>
    </message>
    <message>
        <source>&lt;h2&gt;%3&lt;/h2&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;ANSI-Code&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;dec:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;hex:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;br&gt;&lt;br&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;Keyboard (Num)&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;h2&gt;%3&lt;/h2&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;ANSI-Code&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;déc:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;hex:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;br&gt;&lt;br&gt;&lt;table cellspacing=0 cellpadding=0&gt;&lt;tr&gt;&lt;th colspan=2&gt;&lt;u&gt;Clavier (Num)&lt;/u&gt;&lt;/th&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
</context>
<context>
    <name>TDlgCharacterSetBase</name>
    <message>
        <source>Character set</source>
        <translation>Jeu de caractères</translation>
    </message>
    <message>
        <source>Please click character to edit</source>
        <translation>Cliquez sur le caractère à modifier</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
</TS>
