# The component model: objects, components, class metadata, string lists.
target_sources(vcl40 PRIVATE
  src/core/exceptions.cpp
)
