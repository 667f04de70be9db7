// by_class_name FORM: reads the form and prints the class of each of its
// components. It includes no header of the component unit and uses none of
// its symbols, so only the link keeps the package that defines the classes.
#include <vcl/vcl.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: by_class_name FORM\n";
    return 2;
  }
  try {
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormFile(argv[1]);
    for (int i = 0; i < form->GetComponentCount(); ++i)
      std::cout << form->GetComponent(i)->ClassName() << "\n";
  } catch (const vcl::Exception& e) {
    std::cerr << "by_class_name: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
