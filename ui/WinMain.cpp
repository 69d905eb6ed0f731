// Entry point. For now a bare window titled like the application.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimsol 2024"));
    window.resize(805, 465);
    window.show();
    return app.exec();
}
