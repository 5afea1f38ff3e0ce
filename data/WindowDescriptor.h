#pragma once
// What a window folder's Windows.h needs to describe its windows to the start-up: the session
// its forms are made with, and the names of the Qt view types, declared only, so that the
// window logic does not see the toolkit. A descriptor reads:
//
//   struct SomeWindow {
//       using Form = TfSome;
//       static Form& Create(const data::Session& s);                      // no Qt
//       static std::unique_ptr<qt::AnyView> MakeView(Form&, qt::QtHost&); // Views.cpp
//   };
#include "data/Session.h"

#include <memory>

namespace velcaro::qt {
class QtHost;
struct AnyView;
} // namespace velcaro::qt
