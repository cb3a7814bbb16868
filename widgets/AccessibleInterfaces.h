#pragma once
// Screen readers' view of the controls that are Qt's classes as they are: every line edit (the
// labelled edits and the selector's text field, LineEditAccessible) and the combo box
// (ComboBoxAccessible). The up-down installs its own on its first construction.

// Installs the interfaces' factories once; later calls do nothing. Call it before a screen reader
// can first ask for these controls, that is before they are created.
void InstallAccessibleInterfaces();
