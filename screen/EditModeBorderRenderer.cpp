#include "screen/EditModeBorderRenderer.h"

EditModeBorderRenderer::EditModeBorderRenderer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditModeBorderRenderer::paintEvent(QPaintEvent *) {}
