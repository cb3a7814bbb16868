#pragma once
// Each control kind has its own Qt Test class; main() runs them one after another in one
// QApplication. Each function returns the number of failed test functions.

int runLabeledEditTests(int argc, char** argv);
int runUpDownTests(int argc, char** argv);
int runRadioGroupTests(int argc, char** argv);
int runStringGridTests(int argc, char** argv);
