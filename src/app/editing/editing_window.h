#pragma once
// What the window's editing asks of the window it works in: the widgets it
// shows a change in and the window's own steps after one. The main frame
// gives it.

#include <QString>

class CNOXView;
class QAction;
class QMainWindow;

namespace noxa::shell {

class FrameOverview;
class StatusPanes;

class EditingWindow {
 public:
  // The window the edit dialogs belong to, whose status bar holds the bar
  // of a palette tried.
  virtual QMainWindow& Window() = 0;
  // Each null until the window has made it.
  virtual CNOXView* View() const = 0;
  virtual FrameOverview* Overview() const = 0;
  virtual StatusPanes* MessagePanes() const = 0;
  // The menu item of a command of the table, to enable and name.
  virtual QAction* CommandAction(int id) const = 0;
  // The check marks and enabled items brought in line with what is shown.
  virtual void UpdateCommandUI() = 0;
  // The caption again, which marks changes not saved.
  virtual void RefreshCaption() = 0;
  // The file watch, the view and the docks brought in line with the file
  // and frame on show.
  virtual void FollowFileOnShow() = 0;
  // The set was saved under another name: the window takes it as the file
  // opened.
  virtual void SavedUnder(const QString& path) = 0;
  // The file on show read again, as Reload reads it.
  virtual void ReloadFileOnShow() = 0;
  // The file on show watched again from now: the window's own save is no
  // change from outside.
  virtual void WatchFileOnShow(const QString& path) = 0;

 protected:
  ~EditingWindow() = default;
};

}  // namespace noxa::shell
