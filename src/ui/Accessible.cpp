#include "ui/Accessible.h"

#include <oleacc.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "platform/win/ScopedHandles.h"
#include "ui/Window.h"

namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT ReturnText(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnNumber(std::int32_t number, VARIANT* out) {
    if (!out) return E_POINTER;
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = number;
    return S_OK;
}

class CAccessibleWindow final : public IAccessible {
public:
    CAccessibleWindow(HWND hwnd, CScopedCom<IAccessible> standard, bool frame)
        : m_hWnd(hwnd), m_standard(std::move(standard)), m_frame(frame) {}
    CAccessibleWindow(const CAccessibleWindow&) = delete;
    CAccessibleWindow& operator=(const CAccessibleWindow&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Enumerating children and finding the window go to the system's object.
        if (iid == __uuidof(IEnumVARIANT) || iid == __uuidof(IOleWindow))
            return m_standard.Get()->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_standard.Get()->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_standard.Get()->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_standard.Get()->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return m_standard.Get()->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: what the window's object says about itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (std::optional<AccessibleFacts> facts = Facts(child)) return ReturnText(facts->name, name);
        return m_standard.Get()->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        std::optional<AccessibleFacts> facts = ClientFacts(child);
        if (facts && facts->value) return ReturnText(*facts->value, value);
        return m_standard.Get()->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (std::optional<AccessibleFacts> facts = ClientFacts(child)) return ReturnNumber(facts->role, role);
        return m_standard.Get()->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (std::optional<AccessibleFacts> facts = ClientFacts(child)) return ReturnNumber(facts->state, state);
        return m_standard.Get()->get_accState(child, state);
    }

    // IAccessible: the system's object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard.Get()->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return m_standard.Get()->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_standard.Get()->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return m_standard.Get()->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return m_standard.Get()->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return m_standard.Get()->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return m_standard.Get()->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return m_standard.Get()->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard.Get()->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
        return m_standard.Get()->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return m_standard.Get()->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return m_standard.Get()->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return m_standard.Get()->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return m_standard.Get()->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_standard.Get()->accDoDefaultAction(child);
    }
    // Names and values are the program's to set.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~CAccessibleWindow() = default;

    // The window's facts when the question is about the window itself and
    // its object still describes it.
    std::optional<AccessibleFacts> Facts(const VARIANT& child) const {
        if (!IsSelf(child)) return std::nullopt;
        CWindow* window = CWindow::FromHandle(m_hWnd);
        return window ? window->Accessible() : std::nullopt;
    }
    // The same for what only the client object says: the frame keeps the
    // system's role, state and value.
    std::optional<AccessibleFacts> ClientFacts(const VARIANT& child) const {
        return m_frame ? std::nullopt : Facts(child);
    }

    HWND m_hWnd;
    CScopedCom<IAccessible> m_standard;  // one reference, released with this object
    bool m_frame;
    std::atomic<ULONG> m_references{1};
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam, bool frame) {
    CScopedCom<IAccessible> standard;
    if (FAILED(CreateStdAccessibleObject(hwnd, frame ? OBJID_WINDOW : OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.Out()))) ||
        !standard)
        return 0;
    // The system keeps its own reference for whoever asked; ours goes with `object`.
    const CScopedCom<CAccessibleWindow> object(new CAccessibleWindow(hwnd, std::move(standard), frame));
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, object.Get());
    return answer > 0 ? answer : 0;
}
