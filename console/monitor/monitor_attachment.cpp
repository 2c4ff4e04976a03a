/*
 * Creates the hidden monitor window and a single F12 action that toggles it, shared by the form,
 * the panel and the tab bar's context menu.
 */
#include "monitor_attachment.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>

#include "frame_monitor_panel.h"
#include "widget_factory.h"

namespace console {

FrameMonitorPanel* AttachFrameMonitor(QWidget* form, QWidget* tabs)
{
    auto* panel = new FrameMonitorPanel(form);
    panel->setWindowFlag(Qt::Tool);
    panel->hide();

    auto* toggle = Named(new QAction(QStringLiteral("Monitor da linha"), form), "acMONITOR");
    toggle->setShortcut(QKeySequence(Qt::Key_F12));
    toggle->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(toggle, &QAction::triggered, panel, [panel] { panel->setHidden(!panel->isHidden()); });
    form->addAction(toggle);
    // A window-context shortcut works only in a window that holds the action, so the panel, being
    // a window apart, needs it too.
    panel->addAction(toggle);
    if (auto* pages = qobject_cast<QTabWidget*>(tabs)) {
        pages->tabBar()->setContextMenuPolicy(Qt::ActionsContextMenu);
        pages->tabBar()->addAction(toggle);
    }
    return panel;
}

} // namespace console
