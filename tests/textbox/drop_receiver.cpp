// Another program on the desktop that text is dragged to: a window that takes any drop of text
// with the action the drag proposes, as text boxes do. Its one argument is the left edge it asks
// the window manager for. It tells on its standard output where it
// is once it is shown and active:
//     shown <x> <y> <width> <height>        (its area in screen coordinates)
// and what each drop brought:
//     dropped <move|copy|other> <the text/plain bytes in hex>
// and quits a moment after the first drop, once the dragging program has heard the outcome.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

const char* nameOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction:
        return "move";
    case Qt::CopyAction:
        return "copy";
    default:
        return "other";
    }
}

class DropReceiver : public QWidget
{
public:
    DropReceiver()
    {
        setWindowTitle(QStringLiteral("Drop receiver"));
        setAcceptDrops(true);
    }

protected:
    // Told once the window manager has placed and activated it, so that the area is where the
    // window is.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::ActivationChange || !isActiveWindow() || told_)
            return;
        told_ = true;
        QTimer::singleShot(200, this, [this] {
            const QRect area(mapToGlobal(QPoint(0, 0)), size());
            std::printf("shown %d %d %d %d\n", area.x(), area.y(), area.width(), area.height());
            std::fflush(stdout);
        });
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        const QByteArray text = event->mimeData()->text().toUtf8();
        std::printf("dropped %s %s\n", nameOf(event->dropAction()), text.toHex().constData());
        std::fflush(stdout);
        event->acceptProposedAction();
        QTimer::singleShot(500, qApp, &QApplication::quit);
    }

private:
    bool told_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DropReceiver window;
    window.setGeometry(QApplication::arguments().value(1).toInt(), 120, 300, 200);
    window.show();
    window.activateWindow();
    return app.exec();
}
