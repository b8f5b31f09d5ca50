#include "bundled/skinpop/MenuAccessible.h"

#include <oleacc.h>

#include <string>
#include <utility>

#include "platform/win/ScopedHandles.h"

namespace {

// The child a question is about: 0 the level itself, n its n-th entry; -1 none.
int ChildOf(const VARIANT& child) { return child.vt == VT_I4 ? int(child.lVal) : -1; }

HRESULT ReturnText(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnNumber(LONG number, VARIANT* out) {
    if (!out) return E_POINTER;
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = number;
    return S_OK;
}

class CMenuObject final : public IAccessible {
public:
    CMenuObject(HWND level, CScopedCom<IAccessible> standard) : m_level(level), m_standard(std::move(standard)) {}
    CMenuObject(const CMenuObject&) = delete;
    CMenuObject& operator=(const CMenuObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == __uuidof(IOleWindow)) return m_standard.Get()->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return ULONG(left);
    }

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

    // The level itself: a popup menu; its entries are simple children.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = MenuEntryCount(m_level);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        return S_FALSE;  // entries are children without objects of their own
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        AccessibleFacts facts;
        const int n = ChildOf(child);
        if (n == CHILDID_SELF) return ReturnText(u"", name);
        if (!DescribeMenuEntry(m_level, n - 1, facts)) return E_INVALIDARG;
        return ReturnText(facts.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        AccessibleFacts facts;
        const int n = ChildOf(child);
        if (n == CHILDID_SELF) return ReturnNumber(accessible_role::kMenuPopup, role);
        if (!DescribeMenuEntry(m_level, n - 1, facts)) return E_INVALIDARG;
        return ReturnNumber(facts.role, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        AccessibleFacts facts;
        const int n = ChildOf(child);
        if (n == CHILDID_SELF) return m_standard.Get()->get_accState(child, state);
        if (!DescribeMenuEntry(m_level, n - 1, facts)) return E_INVALIDARG;
        return ReturnNumber(facts.state, state);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        const int lit = MenuHighlight(m_level);
        if (lit < 0) return m_standard.Get()->get_accFocus(child);
        return ReturnNumber(lit + 1, child);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
        if (ChildOf(child) == CHILDID_SELF) return m_standard.Get()->get_accDefaultAction(child, text);
        return ReturnText(u"Execute", text);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const int n = ChildOf(child);
        if (n == CHILDID_SELF) return m_standard.Get()->accDoDefaultAction(child);
        return PressMenuEntry(m_level, n - 1) ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        const int n = ChildOf(child);
        if (n == CHILDID_SELF) return m_standard.Get()->accLocation(left, top, width, height, child);
        RECT r{};
        if (!left || !top || !width || !height) return E_POINTER;
        if (!MenuEntryScreenRect(m_level, n - 1, r)) return E_INVALIDARG;
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        for (int i = 0, count = MenuEntryCount(m_level); i < count; ++i) {
            RECT r{};
            if (MenuEntryScreenRect(m_level, i, r) && PtInRect(&r, POINT{x, y})) return ReturnNumber(i + 1, child);
        }
        return m_standard.Get()->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        const int n = ChildOf(start), count = MenuEntryCount(m_level);
        int next = -1;
        switch (direction) {
        case NAVDIR_FIRSTCHILD: next = n == CHILDID_SELF && count > 0 ? 1 : -1; break;
        case NAVDIR_LASTCHILD: next = n == CHILDID_SELF && count > 0 ? count : -1; break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN: next = n > 0 && n < count ? n + 1 : -1; break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP: next = n > 1 ? n - 1 : -1; break;
        default: return m_standard.Get()->accNavigate(direction, start, end);
        }
        if (n == CHILDID_SELF && next < 0 && direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
            return m_standard.Get()->accNavigate(direction, start, end);
        if (next < 0) {
            if (end) VariantInit(end);
            return S_FALSE;
        }
        return ReturnNumber(next, end);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard.Get()->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        if (value) *value = nullptr;
        return S_FALSE;
    }
    // An entry's description is what its mark says: where its function works.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        AccessibleFacts facts;
        const int n = ChildOf(child);
        if (n != CHILDID_SELF && DescribeMenuEntry(m_level, n - 1, facts) && !facts.description.empty())
            return ReturnText(facts.description, text);
        if (text) *text = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override {
        if (text) *text = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override {
        if (text) *text = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard.Get()->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return m_standard.Get()->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~CMenuObject() = default;

    HWND m_level;
    CScopedCom<IAccessible> m_standard;  // the system's object for the window
    LONG m_references = 1;
};

}  // namespace

LRESULT AnswerMenuObject(HWND level, WPARAM wParam) {
    CScopedCom<IAccessible> standard;
    if (FAILED(CreateStdAccessibleObject(level, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.Out()))) ||
        !standard)
        return 0;
    // The system keeps its own reference for whoever asked; ours goes with `object`.
    const CScopedCom<CMenuObject> object(new CMenuObject(level, std::move(standard)));
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, object.Get());
    return answer > 0 ? answer : 0;
}
