#pragma once
// A window's view: the widget made from its Designer .ui class, bound to the form's logic
// and known to the host, which shows and hides it for the form.
//
// Ownership: the View owns the window widget and its binder (the binder goes first). The
// form must outlive its view; the host forgets the widget when it goes.
#include "platform/qt/Binder.h"
#include "platform/qt/QtHost.h"

#include <memory>

namespace velcaro::qt {

// Any window's view, as the program keeps them: one list, destroyed before the forms.
struct AnyView {
    virtual ~AnyView() = default;
    virtual QWidget* Window() const = 0;
};

template <class UiClass, class WindowWidget = QWidget> struct View : AnyView {
    std::unique_ptr<WindowWidget> window;
    UiClass ui; // pointers into window, as uic makes them
    std::unique_ptr<Binder> binder;
    QWidget* Window() const override { return window.get(); }
};

// Instantiates the uic class on a new top-level widget named after the form, binds it and
// registers it with the host. Throws velcaro::Error when the layout and the logic disagree.
// ViewType may add what a window's dressing needs to keep alive (observers, filters).
template <class UiClass, class WindowWidget = QWidget, class ViewType = View<UiClass, WindowWidget>>
std::unique_ptr<ViewType> LoadAndBind(ui::Form& form, QtHost& host) {
    auto view = std::make_unique<ViewType>();
    view->window = std::make_unique<WindowWidget>();
    view->ui.setupUi(view->window.get());
    view->binder = Bind(form, view->window.get());
    host.Register(form, view->window.get());
    return view;
}

} // namespace velcaro::qt
