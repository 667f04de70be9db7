// settings_app FORM [NAME]
//
// What an application does with the library: load its settings form, read
// every bound control from the store when it starts, let the user change
// things (here: the user name, from the command line), and write every
// control back when it ends.
#include <Regctrls.h>
#include <vcl/vcl.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: settings_app FORM [NAME]\n";
    return 2;
  }
  try {
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormFile(argv[1]);
    auto* store = dynamic_cast<Regctrls::TIniSource*>(form->FindComponent("Store"));
    auto* name = dynamic_cast<Regctrls::TIniEdit*>(form->FindComponent("UserName"));
    if (store == nullptr || name == nullptr) {
      std::cerr << "settings_app: " << argv[1]
                << " has no TIniSource Store and TIniEdit UserName\n";
      return 1;
    }
    store->ReadValues();
    std::cout << "name was: " << name->GetText() << "\n";
    if (argc == 3) name->SetText(argv[2]);
    store->WriteValues();
    std::cout << "name is:  " << name->GetText() << "\n";
  } catch (const vcl::Exception& e) {
    std::cerr << "settings_app: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
