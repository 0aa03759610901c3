#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "widgets/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (!Widgets::startProgram(Widgets::Program::Editor, QCoreApplication::arguments()))
        return 1;

    // The action window is the main window; the editing window starts hidden.
    Editor::TForm1 Form1;
    Editor::TForm2 Form2;
    Form1.setEditingWindow(&Form2);

    Form1.show();
    return application.exec();
}
