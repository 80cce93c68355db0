// The platform layer on Windows: the warning box read back through a CBT hook, and the
// browser started with and without BROWSER, checked by a stand-in that records its arguments.
#include "Brimsel2Quorvane/platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "windows_test_support.h"

namespace brimsel2quorvane {
namespace {

using testing::utf8;
using testing::wide;

std::wstring window_text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring class_name(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// What the hook saw of the box when it was activated.
struct SeenBox {
  int activations = 0;  // the box can be activated more than once; the first is read
  HWND window = nullptr;
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;  // control identifiers of the buttons shown
  bool exclamation_icon = false;
};

SeenBox* seen = nullptr;

BOOL CALLBACK note_control(HWND control, LPARAM) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return TRUE;
  const std::wstring kind = class_name(control);
  if (lstrcmpiW(kind.c_str(), L"Button") == 0) {
    seen->buttons.push_back(GetDlgCtrlID(control));
  } else if (lstrcmpiW(kind.c_str(), L"Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
      seen->exclamation_icon = icon != nullptr && icon == LoadIconW(nullptr, IDI_EXCLAMATION);
    } else if (GetWindowTextLengthW(control) > 0) {
      seen->text = window_text(control);
    }
  }
  return TRUE;
}

// Reads the box as it becomes active and presses OK; the box then closes as if the user had.
LRESULT CALLBACK on_window_event(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE && seen != nullptr && seen->activations++ == 0) {
    const auto box = reinterpret_cast<HWND>(wparam);
    seen->window = box;
    seen->owner = GetWindow(box, GW_OWNER);
    seen->caption = window_text(box);
    EnumChildWindows(box, note_control, 0);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(WarningBoxTest, ShowsTheWarningAndReturnsOnceItIsDismissed) {
  SeenBox box;
  seen = &box;
  HHOOK hook = SetWindowsHookExW(WH_CBT, on_window_event, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  show_pipeline_failure(*make_system_warning_box());
  UnhookWindowsHookEx(hook);
  seen = nullptr;

  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(utf8(box.caption), "Brimsel2Quorvane");
  EXPECT_EQ(utf8(box.text), "Quorvane API-Error.  \nPlease contact support.");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.exclamation_icon);
  EXPECT_EQ(box.owner, nullptr);
  // show returned after the box was gone, not while it was up.
  EXPECT_FALSE(IsWindow(box.window));
}

// A copy of the recording stand-in in a folder whose name is not ASCII, and the file it
// records to.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / wide("Br\xc3\xb6wser-\xce\xa9");
    std::filesystem::create_directories(folder_);
    recorder_ = folder_ / L"record_arguments.exe";
    std::filesystem::copy_file(testing::program_folder() / L"record_arguments.exe", recorder_,
                               std::filesystem::copy_options::overwrite_existing);
    record_ = folder_ / L"recorded";
    SetEnvironmentVariableW(L"RECORDED_ARGUMENTS_FILE", record_.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"BROWSER", nullptr);
    SetEnvironmentVariableW(L"RECORDED_ARGUMENTS_FILE", nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<std::string> open_and_record(const std::string& url) {
    make_system_browser()->open(url);
    return testing::wait_for_recorded_arguments(record_);
  }

  std::filesystem::path folder_;
  std::filesystem::path recorder_;
  std::filesystem::path record_;
};

TEST_F(BrowserTest, BrowserVariableProgramGetsTheAddressAsOneArgument) {
  const std::string program = utf8(recorder_.native());
  struct Case {
    const char* what;
    std::string browser;
    std::string url;
    std::vector<std::string> arguments;
  };
  const std::string page = "https://www.quorvane.com/workbench/?pid=p-1";
  const Case cases[] = {
      {"a plain address", program, page, {page}},
      {"blanks", program, "https://host/a b  c", {"https://host/a b  c"}},
      {"quotes", program, "say \"hi\" \"", {"say \"hi\" \""}},
      {"backslashes before a quote", program, "a\\\"b\\\\\"c", {"a\\\"b\\\\\"c"}},
      {"a folder with a final backslash",
       program,
       "C:\\Program Files\\x\\",
       {"C:\\Program Files\\x\\"}},
      {"a UNC path", program, "\\\\server\\share\\a b\\\\", {"\\\\server\\share\\a b\\\\"}},
      {"a tab", program, "a\tb", {"a\tb"}},
      {"non-ASCII",
       program,
       "https://host/Laufrad-\xc3\xa4-\xce\xa9",
       {"https://host/Laufrad-\xc3\xa4-\xce\xa9"}},
      {"the empty address", program, "", {""}},
      {"%s inside a word, with a further word",
       program + " --url=%s --new-window",
       "a b\\",
       {"--url=a b\\", "--new-window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetEnvironmentVariableW(L"BROWSER", wide(c.browser).c_str());
    EXPECT_EQ(open_and_record(c.url), c.arguments);
  }
}

// The command registered for https, replaced for the life of this object.
class HttpsHandler {
 public:
  explicit HttpsHandler(const std::wstring& line) {
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kCommandKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS)
      return;
    DWORD size = 0;
    if (RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      previous_.emplace(size / sizeof(wchar_t), L'\0');
      RegQueryValueExW(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous_->data()),
                       &size);
      while (!previous_->empty() && previous_->back() == L'\0') previous_->pop_back();
    }
    registered_ = set(line) == ERROR_SUCCESS;
  }
  ~HttpsHandler() {
    if (key_ == nullptr) return;
    if (previous_) {
      set(*previous_);
    } else {
      RegDeleteValueW(key_, nullptr);
    }
    RegCloseKey(key_);
  }
  HttpsHandler(const HttpsHandler&) = delete;
  HttpsHandler& operator=(const HttpsHandler&) = delete;

  bool registered() const { return registered_; }

 private:
  static constexpr const wchar_t* kCommandKey = L"https\\shell\\open\\command";

  LSTATUS set(const std::wstring& line) {
    return RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                          static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)));
  }

  HKEY key_ = nullptr;
  std::optional<std::wstring> previous_;
  bool registered_ = false;
};

// The shell opens the address with the program registered for https: here the stand-in.
TEST_F(BrowserTest, WithoutBrowserVariableTheHttpsHandlerGetsTheAddress) {
  const HttpsHandler handler(L"\"" + recorder_.native() + L"\" \"%1\"");
  ASSERT_TRUE(handler.registered());
  SetEnvironmentVariableW(L"BROWSER", nullptr);
  const std::string page = "https://www.quorvane.com/workbench/?pid=p-1";
  EXPECT_EQ(open_and_record(page), std::vector<std::string>{page});
}

}  // namespace
}  // namespace brimsel2quorvane
