# Sources of the forms area of vcl40: form text (parser layer) and the
# loader and writer of components.
vcl40_area(forms
  HEADERS formtext.h streaming.h placeholder.h
  DEPENDS core controls)
target_sources(vcl40_forms PRIVATE
  src/forms/form_value.cpp
  src/forms/formatter.cpp
  src/forms/lexer.cpp
  src/forms/loader.cpp
  src/forms/parser.cpp
  src/forms/placeholder.cpp
  src/forms/problem.cpp
  src/forms/property_text.cpp
  src/forms/references.cpp
  src/forms/string_literal.cpp
  src/forms/text_decoding.cpp
  src/forms/value_conversion.cpp
  src/forms/writer.cpp
)
