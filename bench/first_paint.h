#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace bench {

// Ends the application once `page()` has been painted while `ready()`
// holds: the first shown page of a window, as a user first sees it.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<QWidget*()> page, std::function<bool()> ready)
        : page_(std::move(page)), ready_(std::move(ready))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_ && ready_()) {
            QWidget* const page = page_();
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (page && widget && (widget == page || page->isAncestorOf(widget))) {
                done_ = true;
                // After this paint has been done.
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> page_;
    std::function<bool()> ready_;
    bool done_ = false;
};

}  // namespace bench
