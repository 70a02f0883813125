#pragma once
// A shell data object that offers a list of files as CF_HDROP, as the
// shell's own drags do; without files it offers nothing; and a drag source
// for OLE's drag loop. Both live on the stack (never deleted through the
// interface).

#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <string>
#include <vector>

// The head of a CF_HDROP block (the shell's DROPFILES, whose header would
// clash with the model's Folder).
struct DroppedFilesHead {
  DWORD filesOffset;
  POINT point;
  BOOL nonClient;
  BOOL wide;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ShellFileList : public IDataObject {
#pragma GCC diagnostic pop
 public:
  explicit ShellFileList(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    std::size_t chars = 1;
    for (const std::wstring& p : paths_) chars += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DroppedFilesHead) + chars * sizeof(wchar_t));
    auto* files = static_cast<DroppedFilesHead*>(GlobalLock(memory));
    files->filesOffset = sizeof(DroppedFilesHead);
    files->wide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(files + 1);
    for (const std::wstring& p : paths_) {
      std::memcpy(text, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
      text += p.size() + 1;
    }
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    const bool files = !paths_.empty() && format != nullptr && format->cfFormat == CF_HDROP &&
                       (format->tymed & TYMED_HGLOBAL) != 0;
    return files ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::vector<std::wstring> paths_;
};

// A shell drag source that lets go over the first window that takes the
// files (and gives up after a while).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ShellDropSource : public IDropSource {
#pragma GCC diagnostic pop
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    if (taken) return DRAGDROP_S_DROP;
    return GetTickCount64() > deadline ? DRAGDROP_S_CANCEL : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    if (effect != DROPEFFECT_NONE) taken = true;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  bool taken = false;
  ULONGLONG deadline = GetTickCount64() + 10000;
};
