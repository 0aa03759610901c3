#include "Unit2.h"
#include "ui_Unit2.h"

#include "Unit1.h"
#include "application.h"
#include "labels.h"
#include "ui_Unit1.h"
#include "window.h"

#include <QCloseEvent>
#include <QTimer>

#include <chrono>

TForm2::TForm2(TForm1 &form1, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm2>())
    , m_form1(form1)
    , Timer1(new QTimer(this))
{
    ui->setupUi(this);
    Platform::setupFixedWindow(this, Platform::TitleButtons::None);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    setChooser(nullptr);

    connect(ui->Button1, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button4Click));
    connect(Timer1, &QTimer::timeout, this, Platform::guarded(this, &TForm2::Timer1Timer));
}

TForm2::~TForm2() = default;

void TForm2::setChooser(Chooser chooser)
{
    if (chooser) {
        m_chooser = std::move(chooser);
        return;
    }
    m_chooser = [this](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(m_generator);
    };
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // The window has no close button and is left through "Ukončit"; only the program's
    // own end (a close that the window system did not send) closes it.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void TForm2::drawWord()
{
    Ui::TForm1 &selection = m_form1.controls();
    const int n = Platform::counterValue(selection.Label6);
    m_drawnIndex = n > 0 ? m_chooser(n) : 0;
    m_direction = m_chooser(2);
    Platform::ListBox *list = m_direction == 0 ? selection.ListBox1 : selection.ListBox2;
    Platform::setCaption(ui->Label2, list->item(m_drawnIndex));
}

// START
void TForm2::Button2Click()
{
    m_generator.seed(
        std::uint_fast32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    for (QLabel *counter : {ui->Label8, ui->Label9, ui->Label10, ui->Label11, ui->Label16})
        Platform::setCounter(counter, 0);
    ui->ListBox1->clear();
    ui->Button2->setEnabled(false);
    ui->Button4->setEnabled(true);
    ui->Button3->setEnabled(true);
    m_seconds = 0;
    Timer1->start();
    drawWord();
}

// STOP
void TForm2::Button4Click()
{
    Timer1->stop();
    Platform::setCaption(ui->Label2, QStringLiteral("---"));
    ui->Button4->setEnabled(false);
    ui->Button2->setEnabled(true);
    ui->Button3->setEnabled(false);
}

// Leave ("Ukončit")
void TForm2::Button1Click()
{
    m_form1.show();
    hide();
    m_form1.controls().Button1->setEnabled(true);
    m_form1.controls().Edit1->setEnabled(true);
}

void TForm2::Timer1Timer()
{
    ++m_seconds;
    Platform::setCaption(ui->Label14, QString::number(m_seconds) + QLatin1Char('s'));
}

// OK: the answer check.
void TForm2::Button3Click() {}
