// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A UI Automation client for the tests: it reads what Windows' accessibility
// API offers of the running game's main window and sends it keys, on the
// commands of a driver (tests/uia/uia_wine.py) on its standard input, one a
// line:
//
//   read        what UI Automation reports now
//   key NAME    NAME (Right, Left or Down) pressed and let go, then, once the
//               board's description has changed and settled, what it reports
//   press NAME  the same, answered with the board's description only: for
//               playing on quickly
//   box         the game's message box, waited for up to 10 s: the other
//               top-level window of the program titled Kolom-Zet or
//               Kolom-zet, read as the main window is
//   quit
//
// Each answer is lines of "field<TAB>value" in UTF-8, closed by a line
// "done" (or "error<TAB>what" and "done"). A value's backslashes, tabs and
// line ends are written \\, \t, \n and \r, so that a name comes as it is.
// Rectangles are x,y,w,h in screen pixels. The fields:
//
//   window.client      the main window's client area
//   window.foreground  the title of the window that has the keyboard
//   focused_element    Name|ControlType of what GetFocusedElement gives
//   element            one line for each element of the window, depth first:
//                      depth|Name|ControlType|BoundingRectangle|
//                      HasKeyboardFocus|SelectionItem.IsSelected
//   focus.count        how many of them have the keyboard focus
//   focus.name, focus.type, focus.rect, focus.path
//                      the deepest of those: Name, ControlType,
//                      BoundingRectangle, and its ancestors' names, nearest
//                      first, " < " between them
//   event              after key and press, one line for each selection event
//                      (UIA_SelectionItem_ElementSelectedEventId) given
//                      during the key: id|Name|ControlType|BoundingRectangle|
//                      ancestors, as focus.path; events.error when the
//                      client could not listen
//   board.name, board.type, board.rect, board.description
//                      the board (the window's first element named
//                      Speelbord), its FullDescription included
//   box.title, box.class, box.owned
//                      for box: its title, its window class, and 1 when the
//                      main window owns it; then window.client, element and
//                      focus.* of the box
//
// Wine 10 lacks parts of the API, which the client goes around: property
// values come through GetCurrentPropertyValueEx, the tree walker is made
// from the raw view's condition, and the focus is read from the elements.
// It cannot read IsSelected (it has no type for the property, and
// GetCurrentPatternAs is a stub): the element lines say "(failed: ...)"
// there, and the selection is told by its event, which Wine delivers.
//
// mingw-w64's uiautomationclient.h has the property numbers but not the
// client's interfaces, so the few this program calls are declared here, in
// the documented order of their methods.

#include <objbase.h>
#include <oleauto.h>
#include <uiautomationclient.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------- interfaces

// Declared as far as the last method called; the methods before it that are
// not called hold their places in the table, without their parameters. Not
// in an unnamed namespace: there the compiler knows every class derived from
// them (none) and turns each call into a call of a pure virtual function.
namespace uia {

// Only passed on: no method of its own is called.
struct IUIAutomationCondition : IUnknown {};

struct IUIAutomationElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtimeId) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(void*, void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(void*, void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void*, void*) = 0;
  // Wine 10 answers E_NOTIMPL here: the Ex form is used instead.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(PROPERTYID id, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PROPERTYID id,
                                                              BOOL ignoreDefaultValue,
                                                              VARIANT* value) = 0;
};

// Wine 10 delivers a provider's UiaRaiseAutomationEvent to the client.
struct IUIAutomationEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                          EVENTID id) = 0;
};

struct IUIAutomationTreeWalker : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetParentElement(IUIAutomationElement* element,
                                                     IUIAutomationElement** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                         IUIAutomationElement** first) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLastChildElement(IUIAutomationElement* element,
                                                        IUIAutomationElement** last) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                          IUIAutomationElement** next) = 0;
};

struct IUIAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement** root) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND hwnd,
                                                      IUIAutomationElement** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT pt, IUIAutomationElement** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(POINT, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(IUIAutomationCondition* condition,
                                                     IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(IUIAutomationCondition** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(PROPERTYID, VARIANT, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx(PROPERTYID, VARIANT, int, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndCondition(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray(void*, int, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrCondition(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray(void*, int, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateNotCondition(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  AddAutomationEventHandler(EVENTID id, IUIAutomationElement* element, int scope,
                            void* cacheRequest, IUIAutomationEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(EVENTID, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray(void*, int, void*,
                                                                              void*, void*,
                                                                              int) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler(void*, int, void*, void*,
                                                                   void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler(void*, int, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFocusChangedEventHandler(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

}  // namespace uia

namespace {

using uia::IUIAutomation;
using uia::IUIAutomationCondition;
using uia::IUIAutomationElement;
using uia::IUIAutomationEventHandler;
using uia::IUIAutomationTreeWalker;

// {ff48dba4-60ef-4201-aa87-54103eef594e}
const CLSID ClsidCUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
// {146c3c17-f12e-4e22-8c27-f894b9b79c69}
const IID IidIUIAutomationEventHandler = {
    0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};
// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
const IID IidIUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

// ---------------------------------------------------------------- helpers

// Holds one COM reference and releases it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ~Ref() { Reset(); }
  void Reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  T** Out() {
    Reset();
    return &p_;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// Tabs and line ends would break the line format: written as C writes them.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void Field(const char* name, const std::string& value) {
  std::printf("%s\t%s\n", name, OneLine(value).c_str());
}

std::string Hex(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lx", static_cast<unsigned long>(hr));
  return buf;
}

struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v); }
};

// A property as text: a string as it is, a number in decimal, a rectangle
// as x,y,w,h rounded to whole pixels; "" where the element has none.
std::string Property(IUIAutomationElement* element, PROPERTYID id) {
  Variant value;
  const HRESULT hr = element->GetCurrentPropertyValueEx(id, FALSE, &value.v);
  if (FAILED(hr)) return "(failed: " + Hex(hr) + ")";
  switch (value.v.vt) {
    case VT_BSTR:
      return value.v.bstrVal != nullptr
                 ? Utf8(value.v.bstrVal, static_cast<int>(SysStringLen(value.v.bstrVal)))
                 : std::string();
    case VT_I4:
      return std::to_string(value.v.lVal);
    case VT_BOOL:
      return value.v.boolVal != VARIANT_FALSE ? "1" : "0";
    case VT_ARRAY | VT_R8: {
      SAFEARRAY* array = value.v.parray;
      LONG low = 0, high = -1;
      SafeArrayGetLBound(array, 1, &low);
      SafeArrayGetUBound(array, 1, &high);
      std::string text;
      for (LONG i = low; i <= high; ++i) {
        double d = 0;
        SafeArrayGetElement(array, &i, &d);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.0f", i == low ? "" : ",", d);
        text += buf;
      }
      return text;
    }
    case VT_EMPTY:
      return {};
    default:
      return "(variant type " + std::to_string(value.v.vt) + ")";
  }
}

// The automation events UI Automation gives the client, kept with their
// senders for the next answer. Called on a thread of UI Automation's; the
// client's, which unregisters it before it goes.
class EventLog : public IUIAutomationEventHandler {
 public:
  EventLog() { InitializeCriticalSection(&lock_); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog() { DeleteCriticalSection(&lock_); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IidIUIAutomationEventHandler)) {
      *out = static_cast<IUIAutomationEventHandler*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                  EVENTID id) override {
    if (sender == nullptr) return S_OK;
    sender->AddRef();
    EnterCriticalSection(&lock_);
    events_.push_back({id, sender});
    LeaveCriticalSection(&lock_);
    return S_OK;
  }

  struct Event {
    EVENTID id;
    IUIAutomationElement* sender;  // a reference of its own
  };
  // The events since the last call, the caller's to release.
  std::vector<Event> Take() {
    EnterCriticalSection(&lock_);
    std::vector<Event> taken;
    taken.swap(events_);
    LeaveCriticalSection(&lock_);
    return taken;
  }

 private:
  CRITICAL_SECTION lock_;
  std::vector<Event> events_;
};

class Client {
 public:
  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  // No event comes to the log once it is gone.
  ~Client() {
    if (uia_) uia_->RemoveAllEventHandlers();
    TellEvents(/*tell=*/false);
  }

  bool Start(std::string& error) {
    HRESULT hr = CoCreateInstance(ClsidCUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                  IidIUIAutomation, reinterpret_cast<void**>(uia_.Out()));
    if (FAILED(hr)) {
      error = "CoCreateInstance(CLSID_CUIAutomation) failed: " + Hex(hr);
      return false;
    }
    // Wine 10 has no ready-made walkers (get_RawViewWalker is E_NOTIMPL):
    // one is made from the raw view's condition.
    Ref<IUIAutomationCondition> raw;
    hr = uia_->get_RawViewCondition(raw.Out());
    if (SUCCEEDED(hr) && raw) hr = uia_->CreateTreeWalker(raw.get(), walker_.Out());
    if (FAILED(hr) || !walker_) {
      error = "no tree walker for the raw view: " + Hex(hr);
      return false;
    }
    return true;
  }

  // The main window, waited for: the driver starts the program just before.
  bool FindWindowOf(std::string& error) {
    for (int i = 0; i < 300 && window_ == nullptr; ++i) {
      window_ = FindWindowW(nullptr, L"Kolom-Zet");
      if (window_ == nullptr) Sleep(100);
    }
    if (window_ == nullptr) {
      error = "no window titled Kolom-Zet within 30 s";
      return false;
    }
    return true;
  }

  // The selections raised in the window, for each key's answer.
  void Listen() {
    Ref<IUIAutomationElement> root;
    HRESULT hr = uia_->ElementFromHandle(window_, root.Out());
    if (SUCCEEDED(hr) && root) {
      hr = uia_->AddAutomationEventHandler(SelectionItemElementSelected, root.get(),
                                           TreeScopeSubtree, nullptr, &events_);
    }
    if (FAILED(hr)) listenError_ = "AddAutomationEventHandler failed: " + Hex(hr);
  }

  void Read() {
    Elements(window_);
    Ref<IUIAutomationElement>& board = Board();
    if (!board) {
      Field("board.error", "no element named Speelbord in the window");
      return;
    }
    Field("board.name", Property(board.get(), UIA_NamePropertyId));
    Field("board.type", Property(board.get(), UIA_ControlTypePropertyId));
    Field("board.rect", Property(board.get(), UIA_BoundingRectanglePropertyId));
    Field("board.description", Property(board.get(), UIA_FullDescriptionPropertyId));
  }

  // The key pressed and let go; then, until the board's description has
  // changed and stayed for half a second (the computer's reply to Down comes
  // within it), or for 10 s at most.
  void Press(const std::string& name, std::string& error) {
    WORD vk = 0;
    if (name == "Right") vk = VK_RIGHT;
    if (name == "Left") vk = VK_LEFT;
    if (name == "Down") vk = VK_DOWN;
    if (vk == 0) {
      error = "unknown key " + name;
      return;
    }
    const std::string before = Description();
    SetForegroundWindow(window_);
    INPUT input[2]{};
    for (INPUT& in : input) {
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = vk;
      in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
      // The arrows are extended keys: without the flag they are the
      // keypad's.
      in.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    if (SendInput(2, input, sizeof(INPUT)) != 2) {
      error = "SendInput failed: " + std::to_string(GetLastError());
      return;
    }
    std::string last = before;
    DWORD changed = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
      Sleep(50);
      const std::string now = Description();
      if (now != last) {
        last = now;
        changed = GetTickCount();
      } else if (changed != 0 && GetTickCount() - changed >= 500) {
        break;
      }
    }
    if (changed == 0) error = "the board's description did not change within 10 s";
  }

  void Key(const std::string& name, std::string& error) {
    TellEvents(/*tell=*/false);
    Press(name, error);
    Read();
    TellEvents(/*tell=*/true);
  }

  void PressOnly(const std::string& name, std::string& error) {
    TellEvents(/*tell=*/false);
    Press(name, error);
    Field("board.description", Description());
    TellEvents(/*tell=*/true);
  }

  // The message box: a top-level window of the program's other than the
  // main window, with the game's title.
  void Box(std::string& error) {
    HWND box = nullptr;
    for (int i = 0; i < 100 && box == nullptr; ++i) {
      box = FindBox();
      if (box == nullptr) Sleep(100);
    }
    if (box == nullptr) {
      error = "no window titled Kolom-Zet or Kolom-zet besides the main window within 10 s";
      return;
    }
    Field("box.title", Title(box));
    wchar_t name[128] = L"";
    Field("box.class", Utf8(name, GetClassNameW(box, name, 128)));
    Field("box.owned", GetWindow(box, GW_OWNER) == window_ ? "1" : "0");
    Elements(box);
  }

 private:
  static constexpr int TreeScopeSubtree = 7;  // the element, its children and descendants
  // Not in mingw-w64 10's header.
  static constexpr EVENTID SelectionItemElementSelected = 20012;

  // The events given since the last call, one line each: id|Name|
  // ControlType|BoundingRectangle|ancestors; or, with tell false, dropped.
  void TellEvents(bool tell) {
    if (tell && !listenError_.empty()) Field("events.error", listenError_);
    for (const EventLog::Event& event : events_.Take()) {
      Ref<IUIAutomationElement> sender;
      *sender.Out() = event.sender;
      if (!tell) continue;
      Field("event", std::to_string(event.id) + "|" + Property(sender.get(), UIA_NamePropertyId) +
                         "|" + Property(sender.get(), UIA_ControlTypePropertyId) + "|" +
                         Property(sender.get(), UIA_BoundingRectanglePropertyId) + "|" +
                         Ancestors(sender.get()));
    }
  }

  static std::string Title(HWND window) {
    wchar_t title[128] = L"";
    return Utf8(title, GetWindowTextW(window, title, 128));
  }

  HWND FindBox() const {
    struct Search {
      HWND main;
      DWORD process;
      HWND found;
    } search{window_, 0, nullptr};
    GetWindowThreadProcessId(window_, &search.process);
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          if (window == s->main || process != s->process || !IsWindowVisible(window)) return TRUE;
          const std::string title = Title(window);
          if (title != "Kolom-Zet" && title != "Kolom-zet") return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // What UI Automation reports of a top-level window: its client area, its
  // elements and the deepest that has the keyboard focus.
  void Elements(HWND window) {
    RECT client{};
    POINT origin{0, 0};
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld", origin.x, origin.y, client.right,
                  client.bottom);
    Field("window.client", buf);
    Field("window.foreground", Title(GetForegroundWindow()));

    // Wine 10's GetFocusedElement asks the desktop, whose Wine accessible
    // object finds no focus in a top-level window: told, and the focus taken
    // from the elements' HasKeyboardFocus instead, the deepest that has it.
    Ref<IUIAutomationElement> asked;
    const HRESULT hr = uia_->GetFocusedElement(asked.Out());
    if (FAILED(hr) || !asked) {
      Field("focused_element", "(failed: " + Hex(hr) + ")");
    } else {
      Field("focused_element", Property(asked.get(), UIA_NamePropertyId) + "|" +
                                   Property(asked.get(), UIA_ControlTypePropertyId));
    }

    Ref<IUIAutomationElement> root;
    if (FAILED(uia_->ElementFromHandle(window, root.Out())) || !root) {
      Field("focus.error", "no element for the window");
      return;
    }
    Ref<IUIAutomationElement> focus;
    int focusDepth = -1, focused = 0;
    Walk(root.get(), 0, [&](IUIAutomationElement* element, int depth) {
      const std::string has = Property(element, UIA_HasKeyboardFocusPropertyId);
      // Every element of the window, for whoever reads the output.
      Field("element", std::to_string(depth) + "|" + Property(element, UIA_NamePropertyId) + "|" +
                           Property(element, UIA_ControlTypePropertyId) + "|" +
                           Property(element, UIA_BoundingRectanglePropertyId) + "|" + has + "|" +
                           Property(element, UIA_SelectionItemIsSelectedPropertyId));
      if (has != "1") return;
      ++focused;
      if (depth > focusDepth) {
        focusDepth = depth;
        element->AddRef();
        *focus.Out() = element;
      }
    });
    Field("focus.count", std::to_string(focused));
    if (focus) {
      Field("focus.name", Property(focus.get(), UIA_NamePropertyId));
      Field("focus.type", Property(focus.get(), UIA_ControlTypePropertyId));
      Field("focus.rect", Property(focus.get(), UIA_BoundingRectanglePropertyId));
      Field("focus.path", Ancestors(focus.get()));
    }
  }

  std::string Ancestors(IUIAutomationElement* element) {
    std::string path;
    Ref<IUIAutomationElement> at;
    IUIAutomationElement* current = element;
    // A loop guard: the desktop is a few levels up.
    for (int depth = 0; depth < 16; ++depth) {
      Ref<IUIAutomationElement> parent;
      if (FAILED(walker_->GetParentElement(current, parent.Out())) || !parent) break;
      if (!path.empty()) path += " < ";
      // An element without a name by its ControlType.
      std::string name = Property(parent.get(), UIA_NamePropertyId);
      if (name.empty()) {
        name = "(type ";
        name += Property(parent.get(), UIA_ControlTypePropertyId);
        name += ')';
      }
      path += name;
      at = std::move(parent);
      current = at.get();
    }
    return path;
  }

  // Each element below `element`, depth first, with its depth (1 for a
  // child), to `visit`.
  template <class Visit>
  void Walk(IUIAutomationElement* element, int depth, const Visit& visit) {
    if (depth > 8) return;  // a loop guard: the window is a few levels deep
    Ref<IUIAutomationElement> child;
    walker_->GetFirstChildElement(element, child.Out());
    while (child) {
      visit(child.get(), depth + 1);
      Walk(child.get(), depth + 1, visit);
      Ref<IUIAutomationElement> next;
      walker_->GetNextSiblingElement(child.get(), next.Out());
      child = std::move(next);
    }
  }

  // The window's first element named Speelbord, found once: walking the
  // window for each look at its description while a key is awaited would
  // take most of the time.
  Ref<IUIAutomationElement>& Board() {
    if (board_ && Property(board_.get(), UIA_NamePropertyId) == "Speelbord") return board_;
    board_.Reset();
    Ref<IUIAutomationElement> root;
    if (FAILED(uia_->ElementFromHandle(window_, root.Out())) || !root) return board_;
    Walk(root.get(), 0, [&](IUIAutomationElement* element, int) {
      if (!board_ && Property(element, UIA_NamePropertyId) == "Speelbord") {
        element->AddRef();
        *board_.Out() = element;
      }
    });
    return board_;
  }

  std::string Description() {
    Ref<IUIAutomationElement>& board = Board();
    return board ? Property(board.get(), UIA_FullDescriptionPropertyId) : std::string();
  }

  Ref<IUIAutomation> uia_;
  Ref<IUIAutomationTreeWalker> walker_;
  Ref<IUIAutomationElement> board_;
  HWND window_ = nullptr;
  EventLog events_;
  std::string listenError_;
};

// The driver's commands answered, until quit or the end of the input.
bool Serve() {
  Client client;
  std::string startError;
  const bool ready = client.Start(startError) && client.FindWindowOf(startError);
  if (ready) client.Listen();
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::string command(line);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) {
      command.pop_back();
    }
    if (command == "quit") break;
    std::string error;
    if (!ready) {
      error = startError;
    } else if (command == "read") {
      client.Read();
    } else if (command.rfind("key ", 0) == 0) {
      client.Key(command.substr(4), error);
    } else if (command.rfind("press ", 0) == 0) {
      client.PressOnly(command.substr(6), error);
    } else if (command == "box") {
      client.Box(error);
    } else {
      error = "unknown command " + command;
    }
    if (!error.empty()) Field("error", error);
    std::printf("done\n");
  }
  return ready;
}

}  // namespace

int main() {
  // The driver reads each answer as it comes.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    std::printf("error\tCoInitializeEx failed\ndone\n");
    return 1;
  }
  const bool ready = Serve();
  CoUninitialize();
  return ready ? 0 : 1;
}
