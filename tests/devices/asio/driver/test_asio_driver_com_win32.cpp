// The test driver as an in-process COM server, the way ASIO drivers are
// installed: a class factory for its class id, and the control table as an
// export of its own.

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <cstring>

#include "tests/devices/asio/driver/test_asio_driver.h"

namespace {

bool IsClassId(REFCLSID id) { return std::memcmp(&id, &kTestAsioDriverClassId, sizeof(GUID)) == 0; }

// The system's interface declares no virtual destructor; the factory is
// never deleted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DriverFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* driver = new TestAsioDriver();
    AsioGuid asked;
    std::memcpy(static_cast<void*>(&asked), &id, sizeof asked);
    const HRESULT result = driver->QueryInterface(asked, object);
    driver->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
#pragma GCC diagnostic pop

DriverFactory factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsClassId(classId)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(id, object);
}

// The driver keeps threads and settings of its own: it stays loaded.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
