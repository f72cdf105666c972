<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CQVNS_GalleryController</name>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="6"/>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="10"/>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="12"/>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="14"/>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="16"/>
        <source>Keep proportions</source>
        <translation>Proportionen beibehalten</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="17"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="29"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="31"/>
        <source>not!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="31"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="32"/>
        <source>ok  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../resources/ui/en/CQVNS_GalleryController.ui" line="32"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
</context>
</TS>
