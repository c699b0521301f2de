// The entry of a layer's link check: the layer's objects are linked whole around it, so that a
// symbol they need from a layer above them is left undefined.
int main() {
    return 0;
}
