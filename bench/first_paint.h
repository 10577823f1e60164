#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace bench {

// Ends the process once `page()` has been painted while `ready()` holds: the
// first shown page of a window, as a user first sees it. It ends right after
// that paint, before anything the program queued behind it and without the
// program's teardown, alike for every program timed this way; `last`, where
// given, runs just before.
class FirstPaint : public QObject {
public:
    FirstPaint(std::function<QWidget*()> page, std::function<bool()> ready, std::function<void()> last = {})
        : page_(std::move(page)), ready_(std::move(ready)), last_(std::move(last))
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
                QTimer::singleShot(0, QCoreApplication::instance(), [this] {
                    if (last_) last_();
                    std::_Exit(0);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> page_;
    std::function<bool()> ready_;
    std::function<void()> last_;
    bool done_ = false;
};

}  // namespace bench
