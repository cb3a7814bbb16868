#pragma once
// The log window's application object: the user's number format and no session bus started where
// none runs (both settled before Qt starts), the program's names and its icon. The program and
// its start-up probe (bench/) start alike through it.

#include <QApplication>

class LogApplication : public QApplication {
public:
    LogApplication(int& argc, char** argv);
};
