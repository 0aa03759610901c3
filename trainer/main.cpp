#include "Unit1.h"
#include "Unit2.h"
#include "trainerapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TrainerApp::initialise();

    // The selection window is the main window; the quick-learning window starts hidden.
    TForm1 Form1;
    TForm2 Form2(Form1);
    Form1.setQuickLearningWindow(&Form2);

    Form1.show();
    return application.exec();
}
