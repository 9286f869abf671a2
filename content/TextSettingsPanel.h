#pragma once

class ContentViewer;
class QWidget;

// Builds the text item's page of the property panel into panel: the area editors, the
// scoreboard field, font, size, style toggles, colour and the six alignment toggles.
// Does nothing when panel is null.
void buildTextSettingsPanel(ContentViewer *text, QWidget *panel);
